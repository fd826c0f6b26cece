#pragma once
// TrueType fonts for text widgets, rasterised with stb_truetype into pictures of whole blocks
// of text: white, with the glyphs' coverage as alpha, so a text's colour tints it.
//
// The game's font is Comfortaa as the system packages it, DejaVu Sans where it is missing.
// Fonts are loaded once per file and kept for the process.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/picture.h"

namespace bloc {

class Font {
 public:
  enum class Align { Left, Center, Right };

  // Null (and logged once) when the file cannot be read or is no font.
  static std::shared_ptr<const Font> load(const std::filesystem::path& file);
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
