#pragma once
// TrueType fonts for text widgets, rasterised with stb_truetype into pictures of whole blocks
// of text: white, with the glyphs' coverage as alpha, so a text's colour tints it.
//
// Fonts are shipped files ("fonts/Comfortaa-Regular.ttf"), copied from the system's font
// packages when the game is built. The game's font is Comfortaa, DejaVu Sans where it is
// missing. A font is loaded once and kept for the process.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/picture.h"

namespace bloc {

class Font {
 public:
  enum class Align { Left, Center, Right };

  // Null (and logged once for the shipped files in use) when the file cannot be read or is no
  // font.
  static std::shared_ptr<const Font> load(const std::string& shippedName);
  // A font from its file's bytes, for tools that draw with fonts the game does not ship; null
  // (and logged, under `name`) for bytes that are no font.
  static std::shared_ptr<const Font> decode(std::vector<unsigned char> data, std::string_view name);
  static std::shared_ptr<const Font> standard();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Distance from one baseline to the next, in pixels, for an em of `pixelSize` pixels.
  float lineHeight(float pixelSize) const;
  // The lines of `utf8` (broken at "\n") one below the other, each aligned within the widest;
  // grey and alpha channels. Empty text gives an empty picture.
  Picture render(std::string_view utf8, float pixelSize, Align align) const;

 private:
  struct Info;
  Font() = default;

  std::vector<unsigned char> data_;
  std::unique_ptr<Info> info_;
};

}  // namespace bloc
