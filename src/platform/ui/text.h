#pragma once
// A text widget: one string in one font size and colour, placed in its rectangle by the
// alignment. Lines break at "\n" only; text beyond the rectangle is still drawn.
//
// The text is rasterised into a texture of its own at the canvas's scale, so it stays sharp on
// every screen; it is rasterised again only when the text, size, font or scale changes.

#include <memory>
#include <string>

#include "platform/ui/graphic.h"

namespace bloc {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text final : public Graphic {
 public:
  std::string text;
  int fontSize = 40;  // the em, in reference units
  TextAnchor alignment = TextAnchor::UpperLeft;
  // A shipped font file ("fonts/<file>.ttf"); empty for the game's own font.
  std::string font;

  UiMesh mesh() const override;
  // A line longer than the rectangle runs past it.
  bool drawsInsideItsRect() const override { return false; }
  std::shared_ptr<Texture> texture() const override;

  // The size the text takes, in reference units (zero when nothing is drawn).
  glm::vec2 preferredSize() const;

 private:
  struct Rendered {
    std::string text;
    int fontSize = 0;
    std::string font;
    float pixelsPerUnit = 0.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::shared_ptr<Texture> texture;
    glm::vec2 size{0.0f};  // units
  };
  // Rasterises when anything it depends on changed since last time.
  const Rendered& rendered() const;

  mutable Rendered rendered_;
};

}  // namespace bloc
