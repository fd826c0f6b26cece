#include "shape_set.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "shape_builder.h"

namespace bloc::shapes {
namespace {

// Cell counts below are chosen so that each identification mesh has exactly its count; the
// comments give the sum. A bevelled box with (a, b, c) cells along x, y, z has
// 2 * ((a+3)(b+3) + (b+3)(c+3) + (a+3)(c+3)) vertices: its faces, edge strips and corners.
// The render meshes are the same surfaces with one cell per flat face and no points in line
// along a turned body, which the identification meshes carry only for their counts.

constexpr double kBevel = 0.025;
// The slope pieces keep a low vertical toe at their front, so their thin edge can be bevelled
// like every other edge instead of ending in a sharp wedge.
constexpr double kToe = 0.09;

// The cells of the identification mesh, or one each for the render mesh.
int cellsFor(MeshSet set, int identification) { return set == MeshSet::Identification ? identification : 1; }
glm::ivec3 cellsFor(MeshSet set, glm::ivec3 identification) {
  return set == MeshSet::Identification ? identification : glm::ivec3(1);
}

// A face that rings a turned body needs points along its sides for the ring to join without
// overlapping triangles, so the render mesh keeps two cells across it (x and z) and one up.
glm::ivec3 ringCells(MeshSet set, glm::ivec3 identification) {
  return set == MeshSet::Identification ? identification : glm::ivec3(2, 1, 2);
}

// Cells by the axis an edge runs along.
std::function<int(int, int)> cellsByAxis(const ConvexBody& body, glm::ivec3 cells) {
  return [corners = body.corners, cells](int a, int b) {
    const Point d = glm::abs(corners[b] - corners[a]);
    return cells[d.x >= d.y && d.x >= d.z ? 0 : d.y >= d.z ? 1 : 2];
  };
}

// Cells by the pair of corners an edge joins (either order); `otherwise` for all other edges.
std::function<int(int, int)> cellsByEdge(std::vector<std::pair<std::pair<int, int>, int>> edges,
                                         int otherwise) {
  return [edges = std::move(edges), otherwise](int a, int b) {
    for (const auto& [edge, cells] : edges) {
      if ((edge.first == a && edge.second == b) || (edge.first == b && edge.second == a)) return cells;
    }
    return otherwise;
  };
}

BevelOptions bevelled(double bevel, std::function<int(int, int)> segments) {
  BevelOptions options;
  options.bevel = bevel;
  options.segments = std::move(segments);
  return options;
}

void addBevelledBox(ShapeBuilder& builder, Point low, Point high, glm::ivec3 cells, double bevel = kBevel) {
  const ConvexBody body = boxBody(low, high);
  addBevelledBody(builder, body, bevelled(bevel, cellsByAxis(body, cells)));
}

// A box with sharp edges: six grid faces, 2 * ((a+1)(b+1) + (b+1)(c+1) + (a+1)(c+1)) vertices.
void addSharpBox(ShapeBuilder& builder, Point low, Point high, glm::ivec3 cells) {
  const ConvexBody body = boxBody(low, high);
  const auto count = cellsByAxis(body, cells);
  const Point centre = (low + high) * 0.5;
  for (const auto& f : body.faces) {
    const Point a = body.corners[f[0]], b = body.corners[f[1]], c = body.corners[f[2]],
                d = body.corners[f[3]];
    builder.grid(a, b, c, d, count(f[0], f[1]), count(f[0], f[3]), (a + c) * 0.5 - centre);
  }
}

// 0: faces 4x5 + 5x6 + 4x6 points, twice (148), 12 strips (8 * (4 + 5 + 6) = 120), 8 corners
// (24): 292.
// The render mesh: 96.
void block(ShapeBuilder& builder, MeshSet set) {
  addBevelledBox(builder, Point(-0.5), Point(0.5), cellsFor(set, {3, 4, 5}));
}

// 1: a ramp rising towards +z. Along x 14 cells; the bottom and the slope 9 cells across, the
// back and the toe 1. Bottom and slope 15 x 10 points each (300), back and toe 15 x 2 (60),
// the two ends 10 x 2 (40), strips 4 * 30 along x + 2 * (20 + 4 + 20 + 4) across (216),
// 8 corners (24): 640.
void slope(ShapeBuilder& builder, MeshSet set) {
  const glm::dvec2 profile[] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, -0.5 + kToe}};
  const ConvexBody body = prismAlongX(profile, -0.5, 0.5);
  // Corners 0-3 are the profile at x = -0.5, 4-7 the same at x = +0.5.
  const auto cells = [set](int a, int b) {
    const int i = a % 4, j = b % 4;
    if (i == j) return cellsFor(set, 14);
    // bottom (0-1) and slope (2-3) : back and toe
    return (i + j == 1 || i + j == 5) ? cellsFor(set, 9) : 1;
  };
  addBevelledBody(builder, body, bevelled(kBevel, cells));
}

// 2: the outer corner of a hip roof: a square base with its top corner at the back right
// (+x, +z), two slopes falling to toes at the front and left. Edges along x have 10 cells,
// along z 11, the hip 20, the upright ones 1. Base 11 x 12 (132), front toe and back 2 x 11
// (44), left toe and right side 2 x 12 (48), the two slopes fans of 41 + 1 (84), strips
// 4 * 22 + 4 * 24 + 4 * 4 + 42 (242), six three-way corners (18) and two four-way corners
// as two triangles each (12): 580.
void cornerSlope(ShapeBuilder& builder, MeshSet set) {
  const double toe = -0.5 + kToe;
  ConvexBody body;
  body.corners = {{-0.5, -0.5, -0.5}, {0.5, -0.5, -0.5}, {0.5, -0.5, 0.5}, {-0.5, -0.5, 0.5},
                  {-0.5, toe, -0.5},  {0.5, toe, -0.5},  {-0.5, toe, 0.5}, {0.5, 0.5, 0.5}};
  enum { FrontLeft, FrontRight, BackRight, BackLeft, ToeFrontLeft, ToeFrontRight, ToeBackLeft, Top };
  body.faces = {{FrontLeft, FrontRight, BackRight, BackLeft},
                {FrontLeft, FrontRight, ToeFrontRight, ToeFrontLeft},
                {BackLeft, FrontLeft, ToeFrontLeft, ToeBackLeft},
                {FrontRight, BackRight, Top, ToeFrontRight},
                {BackLeft, BackRight, Top, ToeBackLeft},
                {ToeFrontLeft, ToeFrontRight, Top},
                {ToeBackLeft, ToeFrontLeft, Top}};
  const int x = cellsFor(set, 10), z = cellsFor(set, 11), hip = cellsFor(set, 20);
  const auto cells = cellsByEdge({{{FrontLeft, FrontRight}, x},
                                  {{BackLeft, BackRight}, x},
                                  {{ToeFrontLeft, ToeFrontRight}, x},
                                  {{ToeBackLeft, Top}, x},
                                  {{FrontRight, BackRight}, z},
                                  {{FrontLeft, BackLeft}, z},
                                  {{ToeFrontLeft, ToeBackLeft}, z},
                                  {{ToeFrontRight, Top}, z},
                                  {{ToeFrontLeft, Top}, hip}},
                                 1);
  addBevelledBody(builder, body, bevelled(kBevel, cells));
}

// 3: the block at half height, 6 x 4 x 7 cells: faces 5 x 8, 7 x 8 and 7 x 5 points, twice
// (262), 12 strips (8 * (7 + 5 + 8) = 160), 8 corners (24): 446.
void slab(ShapeBuilder& builder, MeshSet set) {
  addBevelledBox(builder, Point(-0.5, -0.25, -0.5), Point(0.5, 0.25, 0.5), cellsFor(set, {6, 4, 7}));
}

// 4: a column on a square plinth under a square abacus, in the cube of side 2. The round shaft
// (16 facets) flares into both slabs, and the faces it meets are rings around it, so the whole
// is one closed surface. Plinth with 3 x 1 x 4 cells: bottom 4 x 5 (20), sides 2 * 8 + 2 * 10
// (36), top ring 14 + 16 (30), strips 32 + 16 + 40 (88), corners (24): 198. Abacus with
// 2 x 3 x 2 cells: top 3 x 3 (9), sides 4 * 12 (48), bottom ring 8 + 16 (24), strips
// 24 + 32 + 24 (80), corners (24): 185. Shaft, 4 bands of 16 quads (256): 639. The plinth's
// +x side comes first, so the first vertex lies at x = 0.95.
void pillar(ShapeBuilder& builder, MeshSet set) {
  constexpr int kSides = 16;
  const double turn = glm::pi<double>() / kSides;
  constexpr double kFoot = 0.62;  // the shaft's radius where it meets the slabs
  const glm::dvec2 dividedShaft[] = {{kFoot, -0.75}, {0.5, -0.6}, {0.5, 0.0}, {0.5, 0.6}, {kFoot, 0.75}};
  const glm::dvec2 plainShaft[] = {{kFoot, -0.75}, {0.5, -0.6}, {0.5, 0.6}, {kFoot, 0.75}};
  const std::span<const glm::dvec2> shaft =
      set == MeshSet::Identification ? std::span<const glm::dvec2>(dividedShaft) : plainShaft;

  const ConvexBody plinth = boxBody(Point(-0.95, -1.0, -0.95), Point(0.95, -0.75, 0.95));
  BevelOptions plinthOptions = bevelled(kBevel, cellsByAxis(plinth, ringCells(set, {3, 1, 4})));
  plinthOptions.holeNormal = Point(0, 1, 0);
  plinthOptions.hole = turnedLoop(kFoot, -0.75, kSides, turn);
  addBevelledBody(builder, plinth, plinthOptions);

  Turning turning;
  turning.sides = kSides;
  turning.turn = turn;
  addTurnedBody(builder, shaft, turning);

  const ConvexBody abacus = boxBody(Point(-0.8, 0.75, -0.8), Point(0.8, 1.0, 0.8));
  BevelOptions abacusOptions = bevelled(kBevel, cellsByAxis(abacus, ringCells(set, {2, 3, 2})));
  abacusOptions.holeNormal = Point(0, -1, 0);
  abacusOptions.hole = turnedLoop(kFoot, 0.75, kSides, turn);
  addBevelledBody(builder, abacus, abacusOptions);
}

// 5: a window: a frame of four bevelled bars (4 * 96), a sill before its foot (130), a cross of sharp
// mullions, the upright one whole (24) and the crossbar in two halves of 2 cells (64), and a
// hexagonal latch knob (6 + 24 + 7 around its centre): 639. The right bar's front face comes
// first, so the first vertex lies at x = 0.4 + bevel.
void window(ShapeBuilder& builder, MeshSet set) {
  constexpr double kFrame = 0.015;
  ConvexBody right = boxBody(Point(0.4, -0.5, -0.1), Point(0.5, 0.5, 0.1));
  std::swap(right.faces[0], right.faces[5]);
  addBevelledBody(builder, right, bevelled(kFrame, cellsByAxis(right, {1, 1, 1})));
  addBevelledBox(builder, Point(-0.5, -0.5, -0.1), Point(-0.4, 0.5, 0.1), {1, 1, 1}, kFrame);
  addBevelledBox(builder, Point(-0.4, 0.4, -0.1), Point(0.4, 0.5, 0.1), {1, 1, 1}, kFrame);
  addBevelledBox(builder, Point(-0.4, -0.5, -0.1), Point(0.4, -0.4, 0.1), {1, 1, 1}, kFrame);
  addBevelledBox(builder, Point(-0.5, -0.5, -0.2), Point(0.5, -0.44, -0.1), cellsFor(set, {2, 1, 2}), kFrame);

  addSharpBox(builder, Point(-0.02, -0.4, -0.04), Point(0.02, 0.4, 0.04), {1, 1, 1});
  addSharpBox(builder, Point(-0.4, -0.02, -0.04), Point(-0.02, 0.02, 0.04), cellsFor(set, {2, 1, 1}));
  addSharpBox(builder, Point(0.02, -0.02, -0.04), Point(0.4, 0.02, 0.04), cellsFor(set, {2, 1, 1}));

  const glm::dvec2 knob[] = {{0, 0}, {0.035, 0}, {0.028, 0.035}, {0, 0.035}};
  // Turned about its own y, which points out of the window's front (-z).
  const auto onMullion = [](Point p) { return Point(p.x, -0.2 + p.z, -0.04 - p.y); };
  Turning turning;
  turning.sides = 6;
  turning.centredTop = true;
  turning.place = onMullion;
  addTurnedBody(builder, knob, turning);
}

// 6: a square lantern, 4 facets per turn: base, glazed body, roof and finial in 14 bands of 4
// quads (224) and two square caps (8): 232, the render mesh too. Modelled 1 high, then scaled
// by 15/2500.
void lantern(ShapeBuilder& builder, MeshSet) {
  constexpr double kScale = 15.0 / 2500.0;
  const glm::dvec2 profile[] = {{0, 0},       {0.34, 0},    {0.34, 0.05}, {0.28, 0.07}, {0.28, 0.10},
                                {0.37, 0.12}, {0.37, 0.16}, {0.31, 0.18}, {0.31, 0.58}, {0.40, 0.62},
                                {0.48, 0.66}, {0.48, 0.69}, {0.17, 0.86}, {0.08, 0.88}, {0.08, 0.94},
                                {0.13, 1.0},  {0, 1.0}};
  const auto scaled = [](Point p) { return (p - Point(0, 0.5, 0)) * kScale; };
  Turning turning;
  turning.sides = 4;
  turning.turn = glm::quarter_pi<double>();
  turning.place = scaled;
  addTurnedBody(builder, profile, turning);
}

}  // namespace

std::optional<std::string> identityProblem(const Mesh& mesh, int number) {
  const ShapeIdentity& identity = kShapeIdentities[number];
  const std::string label = "Mesh " + std::to_string(number);
  if (mesh.name != std::to_string(number)) return label + " is named \"" + mesh.name + "\"";
  if (mesh.vertexCount() != identity.vertexCount) {
    return label + " has " + std::to_string(mesh.vertexCount()) + " vertices, not " +
           std::to_string(identity.vertexCount);
  }
  if (identity.firstXTenths) {
    const auto tenths = static_cast<int>(mesh.vertices().front().x * 10.0f);
    if (tenths != *identity.firstXTenths) {
      return label + "'s first vertex x gives " + std::to_string(tenths) + " tenths, not " +
             std::to_string(*identity.firstXTenths);
    }
  }
  return std::nullopt;
}

std::unique_ptr<Mesh> makeShape(int number, MeshSet set) {
  using Maker = void (*)(ShapeBuilder&, MeshSet);
  constexpr Maker makers[kShapeCount] = {block, slope, cornerSlope, slab, pillar, window, lantern};
  if (number < 0 || number >= kShapeCount) throw std::logic_error("no shape " + std::to_string(number));
  ShapeBuilder builder;
  makers[number](builder, set);
  std::unique_ptr<Mesh> mesh = builder.build(std::to_string(number));
  if (set == MeshSet::Identification) {
    if (const auto problem = identityProblem(*mesh, number)) throw std::logic_error(*problem);
  }
  return mesh;
}

}  // namespace bloc::shapes
