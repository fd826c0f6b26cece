/*
 * Draws coloured unit cubes by projecting their corners, scaling the result to fit the picture and
 * filling three faces of each cube as flat quadrilaterals. There is no depth buffer: paintVoxels
 * sorts the cubes from far to near and fillQuad overwrites what is already there, so painting
 * order decides what is seen. A pixel is either covered or not, which leaves hard edges; shrink
 * averages blocks of pixels to soften them.
 */
#include "voxel_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace bloc::tools {
namespace {

using Quad = std::array<glm::vec2, 4>;

// Inside a convex quadrilateral given in order, whichever way round.
bool inside(const Quad& quad, glm::vec2 p) {
  // The sign of the cross product tells on which side of an edge the point lies. Mixed signs mean
  // outside; zero counts for neither side, so a point exactly on the outline is inside.
  bool anyLeft = false;
  bool anyRight = false;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 a = quad[i];
    const glm::vec2 b = quad[(i + 1) % 4];
    const float side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    anyLeft |= side > 0;
    anyRight |= side < 0;
  }
  return !(anyLeft && anyRight);
}

void fillQuad(Picture& picture, const Quad& quad, glm::vec3 colour) {
  glm::vec2 low = quad[0];
  glm::vec2 high = quad[0];
  for (const glm::vec2& corner : quad) {
    low = glm::min(low, corner);
    high = glm::max(high, corner);
  }
  // A light factor above 1 can push a channel past full, hence the clamp. The conversion to bytes
  // drops the fraction: 0.9 becomes 229.
  const glm::u8vec4 rgba(glm::clamp(colour, 0.0f, 1.0f) * 255.0f, 255);
  const int x0 = std::max(0, static_cast<int>(std::floor(low.x)));
  const int x1 = std::min(picture.width() - 1, static_cast<int>(std::ceil(high.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(low.y)));
  const int y1 = std::min(picture.height() - 1, static_cast<int>(std::ceil(high.y)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // Rows are counted from the top here; pictures keep theirs from the bottom.
      if (inside(quad, {x + 0.5f, y + 0.5f})) picture.setPixel(x, picture.height() - 1 - y, rgba);
    }
  }
}

}  // namespace

Picture paintVoxels(std::vector<Voxel> voxels, const Projection& projection, int width, int height,
                    int margin) {
  Picture picture(width, height, 4);
  // Without voxels the bounds below would keep their inverted start values and give a meaningless
  // scale.
  if (voxels.empty()) return picture;
  auto project = [&](glm::vec3 p) { return projection.x * p.x + projection.y * p.y + projection.z * p.z; };

  // Fit the painted corners into the picture, keeping their proportions, centred.
  glm::vec2 low(1e9f);
  glm::vec2 high(-1e9f);
  for (const Voxel& v : voxels) {
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 p = glm::vec3(v.cell) + glm::vec3(corner & 1, (corner >> 1) & 1, (corner >> 2) & 1);
      low = glm::min(low, project(p));
      high = glm::max(high, project(p));
    }
  }
  const glm::vec2 room(width - 2 * margin, height - 2 * margin);
  // The tighter direction decides: bounds of 10 by 10 in a room of 200 by 100 give min(20, 10) =
  // 10. The margins must leave some room.
  const float scale = std::min(room.x / (high.x - low.x), room.y / (high.y - low.y));
  const glm::vec2 offset = glm::vec2(width, height) / 2.0f - (low + high) / 2.0f * scale;
  auto toPixels = [&](glm::vec3 p) { return project(p) * scale + offset; };

  // Back to front: the faces drawn look towards +x, +y and +z, so larger sums are nearer.
  std::ranges::sort(voxels, {}, [](const Voxel& v) { return v.cell.x + v.cell.y + v.cell.z; });
  for (const Voxel& v : voxels) {
    const glm::vec3 o(v.cell);
    const auto face = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, float light) {
      fillQuad(picture, {toPixels(o + a), toPixels(o + b), toPixels(o + c), toPixels(o + d)},
               v.colour * light);
    };
    face({0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}, 1.12f);  // top
    face({1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}, 0.72f);  // +x side
    face({0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, 0.9f);   // +z side
  }
  return picture;
}

Picture shrink(const Picture& picture, int width, int height) {
  Picture small(width, height, 4);
  const double sx = static_cast<double>(picture.width()) / width;
  const double sy = static_cast<double>(picture.height()) / height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Colours are averaged weighted by their cover, so edges do not darken.
      glm::dvec4 sum(0.0);
      int count = 0;
      // Each block ends where the next begins, so no source pixel counts twice: 10 columns shrunk
      // to 4 are split into 0-1, 2-4, 5-6 and 7-9.
      for (int v = static_cast<int>(y * sy); v < static_cast<int>((y + 1) * sy); ++v) {
        for (int u = static_cast<int>(x * sx); u < static_cast<int>((x + 1) * sx); ++u) {
          const glm::dvec4 p(picture.pixel(u, v));
          sum += glm::dvec4(glm::dvec3(p) * p.a, p.a);
          ++count;
        }
      }
      // A fully transparent block has no weight to divide by. Otherwise colour is divided by the
      // summed alpha and alpha by the pixel count: one opaque red pixel beside one clear pixel
      // gives red 255 with alpha 128.
      if (count == 0 || sum.a <= 0.0) continue;
      small.setPixel(x, y,
                     glm::u8vec4(std::lround(sum.r / sum.a), std::lround(sum.g / sum.a),
                                 std::lround(sum.b / sum.a), std::lround(sum.a / count)));
    }
  }
  return small;
}

}  // namespace bloc::tools
