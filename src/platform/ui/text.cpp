/*
 * Turns the string into one textured quad. The mesh, the texture and the preferred size all come
 * from rendered(), which keeps a single raster next to the inputs it was made from, so the three
 * agree with each other. Rasterising works in pixels and layout in units, with the canvas's scale
 * factor converting between them, or 1 when there is no canvas.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/rect_transform.h"

namespace bloc {
namespace {

Font::Align horizontalOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
      return Font::Align::Left;
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return Font::Align::Center;
    default:
      return Font::Align::Right;
  }
}

// 0 bottom, 0.5 middle, 1 top.
float verticalShareOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight:
      return 1.0f;
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      return 0.5f;
    default:
      return 0.0f;
  }
}

float horizontalShareOf(TextAnchor a) {
  switch (horizontalOf(a)) {
    case Font::Align::Left:
      return 0.0f;
    case Font::Align::Center:
      return 0.5f;
    case Font::Align::Right:
      return 1.0f;
  }
  return 0.0f;
}

}  // namespace

const Text::Rendered& Text::rendered() const {
  const RectTransform* rt = rectTransform();
  const Canvas* canvas = rt ? rt->canvas() : nullptr;
  const float pixelsPerUnit = canvas ? canvas->scaleFactor() : 1.0f;
  const Rendered& r = rendered_;
  if (r.text == text && r.fontSize == fontSize && r.font == font && r.pixelsPerUnit == pixelsPerUnit &&
      r.alignment == alignment) {
    return r;
  }
  // The inputs are stored before the early returns below, so a font that fails to load or an empty
  // picture is remembered as a null texture and zero size, and is not tried again until an input
  // changes.
  rendered_ = {text, fontSize, font, pixelsPerUnit, alignment, nullptr, glm::vec2(0.0f)};
  const std::shared_ptr<const Font> face = font.empty() ? Font::standard() : Font::load(font);
  if (!face) return rendered_;
  Picture picture = face->render(text, static_cast<float>(fontSize) * pixelsPerUnit, horizontalOf(alignment));
  if (picture.empty()) return rendered_;
  // Back to units: at a scale factor of 2, a picture of 300 by 80 pixels takes 150 by 40 units.
  rendered_.size = glm::vec2(picture.width(), picture.height()) / pixelsPerUnit;
  rendered_.texture = std::make_shared<Texture>(std::move(picture));
  return rendered_;
}

std::shared_ptr<Texture> Text::texture() const { return rendered().texture; }

glm::vec2 Text::preferredSize() const { return rendered().size; }

UiMesh Text::mesh() const {
  UiMesh out;
  const RectTransform* rt = rectTransform();
  const Rendered& r = rendered();
  if (!rt || !r.texture) return out;
  const Rect box = rt->rect();
  // The share applies to the free space: text 60 wide in a box 100 wide starts 0, 20 or 40 units
  // from the left edge. For wider text the space is negative, so centred text overhangs both sides
  // equally.
  const glm::vec2 low(box.x + (box.width - r.size.x) * horizontalShareOf(alignment),
                      box.y + (box.height - r.size.y) * verticalShareOf(alignment));
  const glm::vec2 high = low + r.size;
  const glm::vec4 colour = drawColor();
  out.vertices = {{low, {0, 0}, colour},
                  {{low.x, high.y}, {0, 1}, colour},
                  {high, {1, 1}, colour},
                  {{high.x, low.y}, {1, 0}, colour}};
  out.indices = {0, 1, 2, 0, 2, 3};
  return out;
}

}  // namespace bloc
