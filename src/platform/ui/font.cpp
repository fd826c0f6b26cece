/*
 * Loads TrueType fonts through stb_truetype and draws blocks of text with them as grey and alpha
 * pictures. load and standard both end in decode, which keeps the file's bytes beside the stb
 * state that reads them. render splits the text into lines, places the glyphs with a running pen,
 * gathers their coverage in one buffer with the top row first, and copies that into a picture with
 * the bottom row first. Loaded fonts and refusals stay in maps inside load for the life of the
 * process.
 */
#include "platform/ui/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "platform/core/log.h"
#include "platform/io/shipped_files.h"

namespace bloc {
namespace {

// standard() tries these in order and returns the first that loads.
constexpr const char* kStandardFonts[] = {
    "fonts/Comfortaa-Regular.ttf",
    "fonts/DejaVuSans.ttf",
};

// UTF-8 into code points; a broken sequence reads as U+FFFD.
std::vector<std::vector<char32_t>> decodeLines(std::string_view utf8) {
  // One line exists from the start, so "a" gives one line and "a\n" gives two, the second empty.
  std::vector<std::vector<char32_t>> lines(1);
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The high bits of the lead byte give the length of the sequence. A continuation byte in lead
    // position, or 0xf8 and above, gives 0 and counts as broken.
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xe  ? 3
                       : (lead >> 3) == 0x1e ? 4
                                             : 0;
    // The lead byte's payload bits come first and each continuation byte adds six more: c3 a9
    // gives 3, then (3 << 6) | 0x29 = 0xe9.
    char32_t cp = length == 1 ? lead : length == 2 ? lead & 0x1f : length == 3 ? lead & 0x0f : lead & 0x07;
    // A sequence cut off by the end of the text is invalid before the loop starts, so the loop
    // does not read past the end.
    bool valid = length > 0 && i + length <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xc0) == 0x80;
      cp = (cp << 6) | (next & 0x3f);
    }
    // A broken sequence uses up one byte only, so a good character right after it survives: c3 41
    // reads as U+FFFD and then "A".
    i += valid ? length : 1;
    if (!valid) cp = 0xfffd;
    if (cp == U'\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(cp);
    }
  }
  return lines;
}

}  // namespace

struct Font::Info {
  stbtt_fontinfo font;
};

// Defined here because destroying the unique_ptr needs the complete Info type, which the header
// only declares.
Font::~Font() = default;

std::shared_ptr<const Font> Font::load(const std::string& shippedName) {
  static std::map<std::string, std::shared_ptr<const Font>, std::less<>> loaded;
  // A refusal holds for the shipped files it was made with; other ones may have the font.
  static std::map<std::string, std::uint64_t, std::less<>> refused;
  if (const auto it = loaded.find(shippedName); it != loaded.end()) return it->second;
  // While the generation is unchanged, a refused name returns null without reading or logging
  // again.
  if (const auto it = refused.find(shippedName);
      it != refused.end() && it->second == ShippedFiles::generation()) {
    return nullptr;
  }

  Result<std::vector<std::uint8_t>> bytes = ShippedFiles::read(shippedName);
  if (!bytes) Log::error("No font: " + bytes.error());
  std::shared_ptr<const Font> font =
      bytes ? decode(std::vector<unsigned char>(bytes->begin(), bytes->end()), shippedName) : nullptr;
  if (!font) {
    refused[shippedName] = ShippedFiles::generation();
    return nullptr;
  }
  loaded[shippedName] = font;
  return font;
}

std::shared_ptr<const Font> Font::decode(std::vector<unsigned char> data, std::string_view name) {
  // The constructor is private, so make_shared cannot reach it.
  std::shared_ptr<Font> font(new Font());
  // The bytes must be in their final place before stbtt_InitFont: stbtt_fontinfo keeps a pointer
  // into them and makes no copy, so data_ must not change afterwards.
  font->data_ = std::move(data);
  font->info_ = std::make_unique<Info>();
  const int offset = font->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->info_->font, font->data_.data(), offset)) {
    Log::error("No font could be read from " + std::string(name));
    return nullptr;
  }
  return font;
}

std::shared_ptr<const Font> Font::standard() {
  for (const char* file : kStandardFonts) {
    // An absent file is passed over here, so load does not log an error for it.
    if (!ShippedFiles::contains(file)) continue;
    if (auto font = load(file)) return font;
  }
  static bool reported = false;
  if (!reported) Log::error("None of the game's fonts is installed; text is not drawn");
  reported = true;
  return nullptr;
}

float Font::lineHeight(float pixelSize) const {
  // Descent is normally negative, so subtracting it adds to the height. With 1000 units to the em,
  // ascent 800, descent -200 and gap 0, a pixelSize of 20 gives 20 pixels.
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
  return static_cast<float>(ascent - descent + gap) *
         stbtt_ScaleForMappingEmToPixels(&info_->font, pixelSize);
}

Picture Font::render(std::string_view utf8, float pixelSize, Align align) const {
  if (utf8.empty() || pixelSize <= 0.0f) return {};
  const stbtt_fontinfo& font = info_->font;
  const float scale = stbtt_ScaleForMappingEmToPixels(&font, pixelSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  const float lineStep = lineHeight(pixelSize);

  struct Placed {
    int glyph;
    float x;
  };
  struct Line {
    std::vector<Placed> glyphs;
    float width = 0.0f;
  };
  std::vector<Line> lines;
  for (const auto& codepoints : decodeLines(utf8)) {
    Line& line = lines.emplace_back();
    // Glyph 0 is the font's missing glyph, so 0 also serves as "nothing to kern against", at the
    // start of a line and after a missing character.
    int previous = 0;
    for (const char32_t cp : codepoints) {
      const int glyph = stbtt_FindGlyphIndex(&font, static_cast<int>(cp));
      if (previous)
        line.width += static_cast<float>(stbtt_GetGlyphKernAdvance(&font, previous, glyph)) * scale;
      line.glyphs.push_back({glyph, line.width});
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&font, glyph, &advance, &bearing);
      line.width += static_cast<float>(advance) * scale;
      previous = glyph;
    }
  }

  float widest = 0.0f;
  for (const Line& line : lines) widest = std::max(widest, line.width);
  // One pixel of room on every side for glyphs that reach past their advance.
  const int width = static_cast<int>(std::ceil(widest)) + 2;
  const int height = static_cast<int>(std::ceil(lineStep * static_cast<float>(lines.size()))) + 2;
  std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * height, 0);  // top row first
  std::vector<unsigned char> glyphPixels;
  // The part of a line's slack that goes to its left: with a widest line of 100 and a line of 60,
  // Center starts it at 1 + 20 and Right at 1 + 40.
  const float share = align == Align::Left ? 0.0f : align == Align::Center ? 0.5f : 1.0f;

  for (std::size_t l = 0; l < lines.size(); ++l) {
    const float left = 1.0f + (widest - lines[l].width) * share;
    const float baseline = 1.0f + static_cast<float>(ascent) * scale + lineStep * static_cast<float>(l);
    const float baseRow = std::floor(baseline);
    for (const Placed& p : lines[l].glyphs) {
      const float pen = left + p.x;
      // The pen is split into a whole column and a fraction, and stb rasterises with the fraction:
      // a pen at 12.3 draws into column 12 shifted by 0.3. The box and the bitmap must get the
      // same fractions, or they would not match.
      const float column = std::floor(pen);
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      stbtt_GetGlyphBitmapBoxSubpixel(&font, p.glyph, scale, scale, pen - column, baseline - baseRow, &x0,
                                      &y0, &x1, &y1);
      const int w = x1 - x0;
      const int h = y1 - y0;
      // Spaces have no outline and give an empty box; their advance is already in the later pens.
      if (w <= 0 || h <= 0) continue;
      glyphPixels.assign(static_cast<std::size_t>(w) * h, 0);
      stbtt_MakeGlyphBitmapSubpixel(&font, glyphPixels.data(), w, h, w, scale, scale, pen - column,
                                    baseline - baseRow, p.glyph);
      for (int gy = 0; gy < h; ++gy) {
        const int row = static_cast<int>(baseRow) + y0 + gy;
        // Parts of a glyph that reach beyond the one-pixel margin are cut off, here and for
        // columns below.
        if (row < 0 || row >= height) continue;
        for (int gx = 0; gx < w; ++gx) {
          const int col = static_cast<int>(column) + x0 + gx;
          if (col < 0 || col >= width) continue;
          unsigned char& out = coverage[static_cast<std::size_t>(row) * width + col];
          // Boxes of neighbouring glyphs can overlap; the larger coverage wins, so an empty corner
          // of one does not erase the other.
          out = std::max(out, glyphPixels[static_cast<std::size_t>(gy) * w + gx]);
        }
      }
    }
  }

  Picture picture(width, height, 2);
  std::vector<std::uint8_t>& bytes = picture.bytes();
  for (int row = 0; row < height; ++row) {
    const int y = height - 1 - row;  // pictures keep their bottom row first
    for (int x = 0; x < width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 2;
      bytes[at] = 255;
      bytes[at + 1] = coverage[static_cast<std::size_t>(row) * width + x];
    }
  }
  return picture;
}

}  // namespace bloc
