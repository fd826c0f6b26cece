/*
 * Builds the separate features of a house out of grid cells and free pieces in a HouseKit. Each
 * function selects a group by name first, and what it adds next goes into that group. Cells are
 * keyed by position, so a later fill replaces an earlier one; walls() depends on this, laying
 * plain courses and then cutting trim, glass and doors into them. Pieces such as frames, slopes
 * and posts just add up and can't be painted over. The front of a footprint is its low z side.
 */
#include "house_features.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <vector>

namespace bloc::houses {
namespace {

// The lantern is modelled 0.006 high.
constexpr float kLanternUnit = 1.0f / 0.006f;

// Window centres along a face's inner cells from `from` to `to`, `spacing` apart and centred.
std::vector<int> windowPlaces(int from, int to, int spacing) {
  // Empty when spacing is 0 or less, or when a face has no inner cells. Otherwise half of the
  // leftover cells goes before the first window: cells 1 to 6 at spacing 3 leave 5 % 3 = 2 over,
  // so the windows stand at 2 and 5. An odd leftover puts the extra cell at the far end.
  std::vector<int> places;
  if (spacing <= 0 || to < from) return places;
  const int length = to - from + 1;
  for (int p = from + ((length - 1) % spacing) / 2; p <= to; p += spacing) places.push_back(p);
  return places;
}

// Wall courses are grouped by height across wings, so a wing built later fills the same courses.
std::string courseGroup(int y) { return "walls " + std::to_string(y / 2); }

}  // namespace

void plot(HouseKit& kit, const Footprint& area, int pathX, int pathWidth, int frontZ, const Palette& palette) {
  kit.group("ground");
  const glm::vec3 size(area.width(), 1.0f, area.depth());
  kit.piece(kMesh_Slab, palette.ground, glm::vec3(area.x0, -0.25f, area.z0) + glm::vec3(size.x, 0, size.z) * 0.5f,
            0.0f, size);
  // The path runs from the plot's front edge to frontZ. With no room between them only the ground
  // slab is made.
  const int length = frontZ - area.z0;
  if (length <= 0 || pathWidth <= 0) return;
  kit.piece(kMesh_Slab, palette.path, glm::vec3(pathX + pathWidth * 0.5f, 0.0f, area.z0 + length * 0.5f), 0.0f,
            glm::vec3(pathWidth, 0.5f, length));
}

void floorCourse(HouseKit& kit, const Footprint& area, int y, Colour colour) {
  kit.group("floor");
  kit.fill({area.x0, y, area.z0}, {area.x1, y, area.z1}, colour);
}

// Lays full rings of wall first and cuts the openings afterwards; the reverse order would wall
// them up again. storeyHeight must not be 0, as it is a divisor below.
void walls(HouseKit& kit, const Footprint& area, const WallOptions& options, const Palette& palette,
           const std::string& label) {
  for (int c = 0; c < options.courses; ++c) {
    const int y = options.baseY + c;
    // Groups go by absolute height while the colours below count from the wing's own base. Courses
    // 2 and 3 both land in "walls 1", whichever wing they belong to.
    kit.group(courseGroup(y));
    Colour colour = palette.wall;
    // The later choice wins: a trim band replaces a stripe, and the corner cells replace both.
    // With a storey height of 3, bands fall on courses 2 and 5, counted from 0.
    if (options.stripe.a > 0.0f && c % 2 == 1) colour = options.stripe;
    if (options.trimBands && (c + 1) % options.storeyHeight == 0) colour = palette.trim;
    kit.fill({area.x0, y, area.z0}, {area.x1, y, area.z0}, colour);
    kit.fill({area.x0, y, area.z1}, {area.x1, y, area.z1}, colour);
    kit.fill({area.x0, y, area.z0}, {area.x0, y, area.z1}, colour);
    kit.fill({area.x1, y, area.z0}, {area.x1, y, area.z1}, colour);
    if (options.trimCorners) {
      for (const glm::ivec2 corner : {glm::ivec2(area.x0, area.z0), glm::ivec2(area.x1, area.z0),
                                      glm::ivec2(area.x0, area.z1), glm::ivec2(area.x1, area.z1)})
        kit.cell({corner.x, y, corner.y}, palette.trim);
    }
  }

  // Whole-number division, so an uneven rest shifts the door towards low x: width 6 with a door of
  // 1 puts it in cell 2, while a door of 2 fills cells 2 and 3.
  const int doorX0 = area.x0 + (area.width() - options.doorWidth) / 2;
  const int doorX1 = doorX0 + options.doorWidth - 1;
  // Courses above the last full storey get no windows, and a wall lower than one storey gets no
  // door either.
  const int storeys = options.courses / options.storeyHeight;
  for (int s = 0; s < storeys; ++s) {
    const int y = options.baseY + s * options.storeyHeight + 1;
    kit.group(label + " openings " + std::to_string(s));
    // In a storey of 3 courses a second row of glass would take the top course, where the trim
    // band goes.
    const int rows = options.tallWindows && options.storeyHeight > 3 ? 2 : 1;
    // The glass replaces the wall cell, and the frame is an extra piece on its outer face.
    const auto put = [&](glm::ivec3 at, Side side) {
      for (int r = 0; r < rows; ++r) {
        kit.cell(at + glm::ivec3(0, r, 0), palette.glass);
        kit.windowFrame(at + glm::ivec3(0, r, 0), side, palette.trim);
      }
    };
    for (int x : windowPlaces(area.x0 + 1, area.x1 - 1, options.windowSpacing)) {
      // Keeps the door and one cell on either side free on the ground floor. The door's fill would
      // replace the glass but leave the frame hanging in front of it.
      if (!(s == 0 && options.door && x >= doorX0 - 1 && x <= doorX1 + 1)) put({x, y, area.z0}, Side::Front);
      put({x, y, area.z1}, Side::Back);
    }
    for (int z : windowPlaces(area.z0 + 1, area.z1 - 1, options.windowSpacing)) {
      put({area.x0, y, z}, Side::Left);
      put({area.x1, y, z}, Side::Right);
    }
    if (s == 0 && options.door) {
      // The door stops two courses below the next storey but is at least two courses high, and it
      // never rises above the wall. Storey height 3 gives 2 courses, 5 gives 4.
      const int top = std::min(options.baseY + std::max(1, options.storeyHeight - 2), options.baseY + options.courses - 1);
      kit.fill({doorX0, options.baseY, area.z0}, {doorX1, top, area.z0}, palette.door);
      // The lintel needs a wall course above the door to replace.
      if (top + 1 < options.baseY + options.courses)
        kit.fill({doorX0, top + 1, area.z0}, {doorX1, top + 1, area.z0}, palette.trim);
    }
  }
}

// Stacks one layer per k, each drawn in by one cell, until the sides meet. The result counts the
// layers laid, so a caller can build on top of it.
int roof(HouseKit& kit, const Footprint& area, int topY, Roof kind, int overhang, const Palette& palette,
         const std::string& label) {
  const int o = overhang;
  const auto layerGroup = [&](int k) { kit.group(label + " roof " + std::to_string(k / 2)); };
  int k = 0;
  switch (kind) {
    case Roof::GableAlongX:
    case Roof::GableAlongZ: {
      const bool alongX = kind == Roof::GableAlongX;
      const int length = alongX ? area.width() + 2 * o : area.depth() + 2 * o;
      for (;; ++k) {
        const int y = topY + k;
        // The two eaves, each moving in by one per layer. Depth 4 with overhang 1 gives -1 and 4,
        // then 0 and 3, then 1 and 2, and then they cross: three layers and no ridge. Depth 5 ends
        // with both at 2, which makes a ridge layer.
        const int near = (alongX ? area.z0 : area.x0) - o + k, far = (alongX ? area.z1 : area.x1) + o - k;
        if (near > far) break;
        layerGroup(k);
        if (near == far) {
          if (alongX) kit.fill({area.x0 - o, y, near}, {area.x1 + o, y, near}, palette.roofEdge);
          else kit.fill({near, y, area.z0 - o}, {near, y, area.z1 + o}, palette.roofEdge);
          // Counts the ridge layer, since break skips the loop's own step.
          ++k;
          break;
        }
        // Fills the triangular end walls between the slopes. Limiting the span to the footprint
        // keeps wall cells out from under the overhanging eaves.
        const int in0 = std::max(near + 1, alongX ? area.z0 : area.x0);
        const int in1 = std::min(far - 1, alongX ? area.z1 : area.x1);
        if (in0 <= in1) {
          if (alongX) {
            kit.fill({area.x0, y, in0}, {area.x0, y, in1}, palette.wall);
            kit.fill({area.x1, y, in0}, {area.x1, y, in1}, palette.wall);
          } else {
            kit.fill({in0, y, area.z0}, {in1, y, area.z0}, palette.wall);
            kit.fill({in0, y, area.z1}, {in1, y, area.z1}, palette.wall);
          }
        }
        const Colour colour = k == 0 ? palette.roofEdge : palette.roof;
        if (alongX) {
          // The run starts at the low end of x or z and includes the overhang at both ends. Each
          // side rises inwards, towards the ridge.
          kit.slope({area.x0 - o, y, near}, length, Side::Back, colour);
          kit.slope({area.x0 - o, y, far}, length, Side::Front, colour);
        } else {
          kit.slope({near, y, area.z0 - o}, length, Side::Right, colour);
          kit.slope({far, y, area.z0 - o}, length, Side::Left, colour);
        }
      }
      return topY + k;
    }
    case Roof::Hip: {
      for (;; ++k) {
        const int y = topY + k;
        // All four sides move in together, so the shorter one decides the height. A 3 by 3 roof
        // without overhang has one sloped layer and a single cell on top.
        const int xa = area.x0 - o + k, xb = area.x1 + o - k, za = area.z0 - o + k, zb = area.z1 + o - k;
        if (xa > xb || za > zb) break;
        layerGroup(k);
        if (xa == xb || za == zb) {
          kit.fill({xa, y, za}, {xb, y, zb}, palette.roofEdge);
          ++k;
          break;
        }
        const Colour colour = k == 0 ? palette.roofEdge : palette.roof;
        // The corner pieces take both ends of each run, hence the - 1. When only two cells are
        // left the length is 0, slope() adds nothing and the corners close the layer.
        kit.slope({xa + 1, y, za}, xb - xa - 1, Side::Back, colour);
        kit.slope({xa + 1, y, zb}, xb - xa - 1, Side::Front, colour);
        kit.slope({xa, y, za + 1}, zb - za - 1, Side::Right, colour);
        kit.slope({xb, y, za + 1}, zb - za - 1, Side::Left, colour);
        kit.corner({xa, y, za}, Side::Right, Side::Back, colour);
        kit.corner({xb, y, za}, Side::Left, Side::Back, colour);
        kit.corner({xa, y, zb}, Side::Right, Side::Front, colour);
        kit.corner({xb, y, zb}, Side::Left, Side::Front, colour);
      }
      return topY + k;
    }
    case Roof::Battlements: {
      layerGroup(0);
      const Footprint top = area.grown(o);
      kit.fill({top.x0, topY, top.z0}, {top.x1, topY, top.z1}, palette.roofEdge);
      kit.group(label + " battlements");
      // Every second cell from the low corner; a side of 5 gets cells 0, 2 and 4. Where this loop
      // and the next meet at a corner they write the same cell, so no block is doubled.
      for (int x = top.x0; x <= top.x1; x += 2) {
        kit.cell({x, topY + 1, top.z0}, palette.stone);
        kit.cell({x, topY + 1, top.z1}, palette.stone);
      }
      for (int z = top.z0; z <= top.z1; z += 2) {
        kit.cell({top.x0, topY + 1, z}, palette.stone);
        kit.cell({top.x1, topY + 1, z}, palette.stone);
      }
      return topY + 2;
    }
    case Roof::Flat: {
      layerGroup(0);
      const Footprint top = area.grown(o);
      kit.fill({top.x0, topY, top.z0}, {top.x1, topY, top.z1}, palette.roofEdge);
      return topY + 1;
    }
  }
  return topY;
}

void chimney(HouseKit& kit, int x, int z, int fromY, int toY, const Palette& palette) {
  kit.group("chimney");
  kit.fill({x, fromY, z}, {x, toY, z}, palette.stone);
  // The shaft's top face is at toY + 1, so the wider cap sits around and above it.
  kit.piece(kMesh_Slab, palette.roofEdge, glm::vec3(x + 0.5f, toY + 1.25f, z + 0.5f), 0.0f, {1.3f, 1.0f, 1.3f});
}

// postSpacing must be above 0, or the post loops never end.
void fence(HouseKit& kit, const Footprint& area, int gapX0, int gapX1, int postSpacing, Colour colour) {
  kit.group("fence");
  const auto post = [&](float x, float z) {
    kit.piece(kMesh_Block, colour, {x, 0.45f, z}, 0.0f, {0.3f, 0.9f, 0.3f});
  };
  const auto rail = [&](glm::vec3 from, glm::vec3 to) {
    // A rail runs along one axis, so its size is 0 across; the minimum gives it 0.15 of thickness
    // there. It can't be drawn diagonally.
    const glm::vec3 size = glm::max(glm::abs(to - from), glm::vec3(0.15f));
    kit.piece(kMesh_Block, colour, (from + to) * 0.5f, 0.0f, {size.x, 0.15f, size.z});
  };
  const float x0 = area.x0 + 0.15f, x1 = area.x1 + 0.85f, z0 = area.z0 + 0.15f, z1 = area.z1 + 0.85f;
  // Cell numbers become edges here: a gap over cells 2 to 3 is open from 2.0 to 4.0.
  const float gap0 = static_cast<float>(gapX0), gap1 = gapX1 + 1.0f;
  for (int x = area.x0; x <= area.x1; x += postSpacing) {
    post(x + 0.15f, z1);
    if (x + 0.15f < gap0 || x > gap1) post(x + 0.15f, z0);
  }
  for (int z = area.z0 + postSpacing; z < area.z1; z += postSpacing) {
    post(x0, z + 0.15f);
    post(x1, z + 0.15f);
  }
  // The stepping above can miss the far side: over x 0 to 9 at spacing 4 it stops at 8. These
  // posts close the right-hand corners, and the next two stand at the gap where the front rails
  // end.
  post(x1, z0);
  post(x1, z1);
  post(gap0 - 0.15f, z0);
  post(gap1 + 0.15f, z0);
  rail({x0, 0.6f, z1}, {x1, 0.6f, z1});
  rail({x0, 0.6f, z0}, {x0, 0.6f, z1});
  rail({x1, 0.6f, z0}, {x1, 0.6f, z1});
  rail({x0, 0.6f, z0}, {gap0 - 0.15f, 0.6f, z0});
  rail({gap1 + 0.15f, 0.6f, z0}, {x1, 0.6f, z0});
}

void tree(HouseKit& kit, int x, int z, int height, const Palette& palette) {
  kit.group("trees");
  kit.piece(kMesh_Block, palette.trunk, {x + 0.5f, height * 0.5f, z + 0.5f}, 0.0f, {0.5f, float(height), 0.5f});
  // The crown reaches one cell out from the trunk each way and replaces cells already there, so a
  // tree needs that much distance from walls and roofs.
  kit.fill({x - 1, height, z - 1}, {x + 1, height + 1, z + 1}, palette.foliage);
  kit.cell({x, height + 2, z}, palette.foliage);
}

void porch(HouseKit& kit, int x0, int x1, int frontZ, int baseY, int height, const Palette& palette) {
  kit.group("porch");
  const float z = frontZ - 1.5f;
  kit.piece(kMesh_Slab, palette.stone, {(x0 + x1 + 1) * 0.5f, baseY - 0.25f, frontZ - 1.0f}, 0.0f,
            {float(x1 - x0 + 1), 1.0f, 2.0f});
  for (int x : {x0, x1}) {
    // The pillar mesh reaches 2 units per unit of scale, hence half the height: a height of 3
    // takes a scale of 1.5.
    kit.piece(kMesh_Pillar, palette.trim, {x + 0.5f, baseY + height * 0.5f, z}, 0.0f, {0.5f, 0.5f * height, 0.5f});
  }
  kit.piece(kMesh_Slab, palette.roofEdge, {(x0 + x1 + 1) * 0.5f, baseY + height + 0.25f, frontZ - 1.0f}, 0.0f,
            {float(x1 - x0 + 2), 1.0f, 2.4f});
}

void lantern(HouseKit& kit, glm::ivec3 at, float size, Colour colour) {
  kit.group("details");
  // Centred across the cell and pushed out from its front face by 0.3 of the size. For a cell at z
  // -2 and size 0.5 the centre lies at z -2.15.
  kit.piece(kMesh_Lantern, colour, glm::vec3(at) + 0.5f + glm::vec3(0.0f, 0.0f, -0.5f - size * 0.3f), 0.0f,
            glm::vec3(size * kLanternUnit));
}

}  // namespace bloc::houses
