/*
 * Builds the triangles of an image widget. A shape is first chosen in the unit square, whole or
 * cut by the fill, and mesh then uses each of its points three times: for the position, the
 * texture coordinates and the corner colour blend. A partial fill therefore uncovers part of the
 * picture and its gradient instead of squeezing them.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <numbers>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/ui/rect_transform.h"

namespace bloc {
namespace {

// Shapes are made in the unit square (0 0 lower-left, 1 1 upper-right) and then stretched over
// the rectangle, so a fill looks the same on any rectangle's proportions.
struct UnitShape {
  std::vector<glm::vec2> points;
  std::vector<std::uint32_t> indices;
};

// The points run clockwise from the lower-left corner, and the two triangles share the diagonal
// from low to high.
UnitShape unitQuad(glm::vec2 low, glm::vec2 high) {
  return {{low, {low.x, high.y}, high, {high.x, low.y}}, {0, 1, 2, 0, 2, 3}};
}

// Follows a ray from the centre, counter-clockwise from the right, to the square's edge. Scaling
// by the larger component stops it there: at 45 degrees both are 0.707, reach is 0.707 and the
// point is (1, 1).
glm::vec2 squareEdgeAt(double degrees) {
  const double r = degrees * std::numbers::pi / 180.0;
  const double dx = std::cos(r);
  const double dy = std::sin(r);
  const double reach = 0.5 / std::max(std::abs(dx), std::abs(dy));
  return {static_cast<float>(0.5 + dx * reach), static_cast<float>(0.5 + dy * reach)};
}

// Corner k of the square sits at 45 + 90 k degrees from the centre.
glm::vec2 squareCorner(long k) {
  static constexpr glm::vec2 kCorners[] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
  // The second modulo brings negative k into range: -1 becomes 3, the corner at -45 degrees.
  return kCorners[((k % 4) + 4) % 4];
}

UnitShape radial(Image::FillOrigin origin, bool clockwise, float amount) {
  // Indexed by FillOrigin, so the order must follow that enum.
  static constexpr double kStart[] = {-90.0, 0.0, 90.0, 180.0};  // Bottom, Right, Top, Left
  const double start = kStart[static_cast<int>(origin)];
  const double sweep = 360.0 * amount;
  const double end = clockwise ? start - sweep : start + sweep;

  UnitShape shape;
  shape.points.push_back({0.5f, 0.5f});
  shape.points.push_back(squareEdgeAt(start));
  // The square's corners the sweep passes keep the fan on its edges.
  if (clockwise) {
    // Starts at the first corner at or below the start angle. From the bottom with amount 0.25,
    // start is -90 and end -180: k is -2, its corner at -135 is (0, 0), and the next at -225 is
    // past the end. The fan runs from (0.5, 0) over (0, 0) to (0, 0.5).
    for (long k = std::lround(std::floor((start - 45.0) / 90.0)); 45.0 + 90.0 * k > end; --k) {
      shape.points.push_back(squareCorner(k));
    }
  } else {
    for (long k = std::lround(std::ceil((start - 45.0) / 90.0)); 45.0 + 90.0 * k < end; ++k) {
      shape.points.push_back(squareCorner(k));
    }
  }
  shape.points.push_back(squareEdgeAt(end));

  for (std::uint32_t i = 1; i + 1 < shape.points.size(); ++i) {
    if (clockwise) {
      shape.indices.insert(shape.indices.end(), {0, i, i + 1});
    } else {
      // The points of this sweep run the other way round, so swapping two indices keeps the
      // triangles winding clockwise as in unitQuad.
      shape.indices.insert(shape.indices.end(), {0, i + 1, i});
    }
  }
  return shape;
}

UnitShape filled(const Image& image) {
  const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (amount <= 0.0f) return {};
  switch (image.fillMethod) {
    case Image::FillMethod::Horizontal:
      // Any origin but Right fills from the left, including the default Bottom; Vertical likewise
      // treats all but Top as the bottom.
      return image.fillOrigin == Image::FillOrigin::Right ? unitQuad({1.0f - amount, 0.0f}, {1.0f, 1.0f})
                                                          : unitQuad({0.0f, 0.0f}, {amount, 1.0f});
    case Image::FillMethod::Vertical:
      return image.fillOrigin == Image::FillOrigin::Top ? unitQuad({0.0f, 1.0f - amount}, {1.0f, 1.0f})
                                                        : unitQuad({0.0f, 0.0f}, {1.0f, amount});
    case Image::FillMethod::Radial360:
      if (amount >= 1.0f) return unitQuad({0.0f, 0.0f}, {1.0f, 1.0f});
      return radial(image.fillOrigin, image.fillClockwise, amount);
  }
  return {};
}

glm::vec4 blend(const Image::CornerColors& c, glm::vec2 at) {
  const glm::vec4 bottom = glm::mix(c[0], c[3], at.x);
  const glm::vec4 top = glm::mix(c[1], c[2], at.x);
  return glm::mix(bottom, top, at.y);
}

}  // namespace

std::shared_ptr<Texture> Image::texture() const { return sprite ? sprite->texture : nullptr; }

UiMesh Image::mesh() const {
  UiMesh out;
  const RectTransform* rt = rectTransform();
  if (!rt) return out;
  const UnitShape shape = type == Type::Filled ? filled(*this) : unitQuad({0.0f, 0.0f}, {1.0f, 1.0f});
  const Rect r = rt->rect();
  const glm::vec2 origin(r.x, r.y);
  const glm::vec2 size(r.width, r.height);
  const glm::vec2 spriteLow = sprite ? sprite->uvMin() : glm::vec2(0.0f);
  const glm::vec2 spriteSize = (sprite ? sprite->uvMax() : glm::vec2(1.0f)) - spriteLow;
  // uvRect is relative to the sprite's own part of the texture: for a sprite from u 0.25 to 0.5,
  // an x of 0.5 and width of 0.5 give 0.375 to 0.5.
  const glm::vec2 uvLow = spriteLow + glm::vec2(uvRect.x, uvRect.y) * spriteSize;
  const glm::vec2 uvHigh = uvLow + glm::vec2(uvRect.width, uvRect.height) * spriteSize;
  const glm::vec4 base = drawColor();
  out.vertices.reserve(shape.points.size());
  for (const glm::vec2 p : shape.points) {
    const glm::vec4 colour = corners_ ? base * blend(*corners_, p) : base;
    out.vertices.push_back({origin + p * size, uvLow + p * (uvHigh - uvLow), colour});
  }
  out.indices = shape.indices;
  return out;
}

}  // namespace bloc
