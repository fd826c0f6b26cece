#pragma once
// A small software painter for flat pictures: soft-edged rounded rectangles and circles,
// vertical gradients and tinted text or icon glyphs, over an RGBA picture.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/picture.h"
#include "platform/ui/font.h"

namespace bloc::art {

class ArtCanvas {
 public:
  ArtCanvas(int width, int height) : picture_(width, height, 4) {}

  int width() const { return picture_.width(); }
  int height() const { return picture_.height(); }
  const Picture& picture() const { return picture_; }

  // Coordinates in pixels from the bottom-left corner; colours with alpha, blended over.
  void fill(glm::vec4 colour);
  void verticalGradient(glm::vec4 bottom, glm::vec4 top);
  void roundedRect(glm::vec2 low, glm::vec2 high, float radius, glm::vec4 colour, float softness = 1.0f);
  void circle(glm::vec2 centre, float radius, glm::vec4 colour, float softness = 1.0f);
  // The text's inked part centred on `centre`.
  void text(const Font& font, std::string_view utf8, float pixelSize, glm::vec2 centre, glm::vec4 colour);

 private:
  void blend(int x, int y, glm::vec4 colour);
  Picture picture_;
};

// "\xee\x9e\x97" from 0xe797: a code point as UTF-8.
std::string utf8Of(char32_t codepoint);

// A font installed on this machine (the art is drawn on a desktop, with fonts the game does not
// ship); null, and logged, if it is missing or no font.
std::shared_ptr<const Font> systemFont(const char* file);

}  // namespace bloc::art
