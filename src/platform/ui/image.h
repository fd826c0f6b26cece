#pragma once
// A picture widget: a sprite (or plain colour without one) stretched over the rectangle, drawn
// whole or filled part way.
//
// Fills, with the fill amount from 0 to 1: horizontal (that share of the width, from the left, or
// from the right with origin Right), vertical (that share of the height, from the bottom, or
// from the top with origin Top) and radial (a sweep of amount x 360 degrees around the centre,
// like a clock hand, from the middle of the origin's side, clockwise or not). Angles are taken
// on the image as if it were square, so a radial fill of 0.25 from the bottom, clockwise, draws
// the lower-left quarter whatever the rectangle's proportions.

#include <array>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>

#include "platform/render/rect.h"
#include "platform/ui/graphic.h"

namespace bloc {

struct Sprite;

class Image final : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  enum class FillOrigin { Bottom, Right, Top, Left };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  FillOrigin fillOrigin = FillOrigin::Bottom;
  float fillAmount = 1.0f;  // clamped to 0..1 when drawn
  bool fillClockwise = true;
  // The part of the sprite drawn, in units of the sprite's own rectangle: (0, 0, 1, 1) is all of
  // it. Moving it scrolls the picture; beyond 0..1 a repeating texture wraps round.
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  // Colours laid over the corners (a gradient), blended across the image: bottom-left,
  // top-left, top-right, bottom-right.
  using CornerColors = std::array<glm::vec4, 4>;
  void setCornerColors(const CornerColors& colors) { corners_ = colors; }
  void clearCornerColors() { corners_.reset(); }
  const std::optional<CornerColors>& cornerColors() const { return corners_; }

  // Empty without a RectTransform or with nothing filled.
  UiMesh mesh() const override;
  std::shared_ptr<Texture> texture() const override;

 private:
  std::optional<CornerColors> corners_;
};

}  // namespace bloc
