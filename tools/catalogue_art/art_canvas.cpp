/*
 * Paints shapes pixel by pixel, with all drawing ending in blend(), which clips to the picture and
 * mixes the new colour over what is there. Rectangles and circles share one distance calculation
 * whose result becomes edge coverage, and that coverage scales the colour's alpha. Text is
 * rendered to a separate picture first and then copied in as a tinted mask. Since each call blends
 * over the earlier ones, the order of calls is the order of layers.
 */
#include "art_canvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <iterator>
#include <string>
#include <vector>

namespace bloc::art {
namespace {

glm::vec4 read(const Picture& p, int x, int y) { return glm::vec4(p.pixel(x, y)) / 255.0f; }

// Coverage of an edge at signed distance `d` (negative inside), over `softness` pixels.
float coverage(float d, float softness) {
  // At softness 1 a pixel centre on the edge gets 0.5, one half a pixel inside gets 1 and one half
  // a pixel outside gets 0. The lower bound on softness avoids dividing by zero for a hard edge.
  return std::clamp(0.5f - d / std::max(softness, 1e-3f), 0.0f, 1.0f);
}

}  // namespace

void ArtCanvas::blend(int x, int y, glm::vec4 colour) {
  // Dropping pixels outside the picture is what lets shapes and text hang over its border.
  if (x < 0 || y < 0 || x >= width() || y >= height() || colour.a <= 0.0f) return;
  const glm::vec4 under = read(picture_, x, y);
  // Half-opaque over half-opaque gives 0.5 + 0.5 * 0.5 = 0.75. The picture stores colour not
  // multiplied by alpha, so the weighted sum below is divided by this value again.
  const float alpha = colour.a + under.a * (1.0f - colour.a);
  const glm::vec3 rgb =
      alpha > 0.0f ? (glm::vec3(colour) * colour.a + glm::vec3(under) * under.a * (1.0f - colour.a)) / alpha
                   : glm::vec3(0.0f);
  // The cast to bytes truncates, so the added 0.5 rounds to nearest: 127.5 becomes 128.
  const glm::vec4 out = glm::clamp(glm::vec4(rgb, alpha), 0.0f, 1.0f) * 255.0f + 0.5f;
  picture_.setPixel(x, y, glm::u8vec4(out));
}

void ArtCanvas::fill(glm::vec4 colour) {
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x) blend(x, y, colour);
}

void ArtCanvas::verticalGradient(glm::vec4 bottom, glm::vec4 top) {
  for (int y = 0; y < height(); ++y) {
    // Sampled at the row's centre: with a height of 4, the bottom row is 0.125 of the way to
    // `top`.
    const glm::vec4 colour =
        glm::mix(bottom, top, (static_cast<float>(y) + 0.5f) / static_cast<float>(height()));
    for (int x = 0; x < width(); ++x) blend(x, y, colour);
  }
}

void ArtCanvas::roundedRect(glm::vec2 low, glm::vec2 high, float radius, glm::vec4 colour, float softness) {
  const glm::vec2 centre = (low + high) * 0.5f;
  // Half the size of the inner rectangle left after taking the radius off each side; the corners
  // are arcs around its corners.
  const glm::vec2 half = (high - low) * 0.5f - glm::vec2(radius);
  // The loop covers the shape plus its soft rim, cut to the picture, so a small shape on a large
  // canvas stays cheap.
  const int x0 = std::max(0, static_cast<int>(std::floor(low.x - softness)));
  const int x1 = std::min(width(), static_cast<int>(std::ceil(high.x + softness)));
  const int y0 = std::max(0, static_cast<int>(std::floor(low.y - softness)));
  const int y1 = std::min(height(), static_cast<int>(std::ceil(high.y + softness)));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // abs() folds the four quadrants into one, so a single corner serves for all.
      const glm::vec2 p = glm::abs(glm::vec2(x + 0.5f, y + 0.5f) - centre) - half;
      // Signed distance to the outline, negative inside. For (0,0) to (10,10) with radius 2, the
      // pixel centre (9.5, 5.5) has p = (1.5, -2.5), giving 1.5 + 0 - 2 = -0.5.
      const float d = glm::length(glm::max(p, 0.0f)) + std::min(std::max(p.x, p.y), 0.0f) - radius;
      blend(x, y, glm::vec4(glm::vec3(colour), colour.a * coverage(d, softness)));
    }
}

void ArtCanvas::circle(glm::vec2 centre, float radius, glm::vec4 colour, float softness) {
  // With the radius equal to half the side, the inner rectangle shrinks to a point and the outline
  // is a circle.
  roundedRect(centre - glm::vec2(radius), centre + glm::vec2(radius), radius, colour, softness);
}

void ArtCanvas::text(const Font& font, std::string_view utf8, float pixelSize, glm::vec2 centre,
                     glm::vec4 colour) {
  const Picture glyphs = font.render(utf8, pixelSize, Font::Align::Center);
  if (glyphs.empty()) return;
  // The bounds start inside out, so the first inked pixel sets both; `high` still at -1 afterwards
  // means no ink, as with a text of spaces.
  glm::ivec2 low(glyphs.width(), glyphs.height()), high(-1);
  for (int y = 0; y < glyphs.height(); ++y)
    for (int x = 0; x < glyphs.width(); ++x)
      if (glyphs.pixel(x, y).a > 0) {
        low = glm::min(low, glm::ivec2(x, y));
        high = glm::max(high, glm::ivec2(x, y));
      }
  if (high.x < 0) return;
  // The added 1 counts the last pixel's full width: ink in columns 2 to 5 spans 2 to 6, so its
  // centre is 4.
  const glm::vec2 inkCentre = (glm::vec2(low) + glm::vec2(high) + 1.0f) * 0.5f;
  // A whole-pixel shift copies the glyphs' smoothed edges without resampling them.
  const glm::ivec2 shift = glm::ivec2(glm::round(centre - inkCentre));
  for (int y = low.y; y <= high.y; ++y)
    for (int x = low.x; x <= high.x; ++x) {
      const float a = static_cast<float>(glyphs.pixel(x, y).a) / 255.0f;
      blend(x + shift.x, y + shift.y, glm::vec4(glm::vec3(colour), colour.a * a));
    }
}

// Writes one to three bytes, which covers code points up to 0xffff. For example, 0xe9 takes the
// two-byte branch and becomes 0xc3 0xa9.
std::string utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xc0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    out += static_cast<char>(0xe0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  }
  return out;
}

std::shared_ptr<const Font> systemFont(const char* file) {
  // A file that cannot be opened yields no bytes, so a missing font reaches Font::decode as empty
  // data.
  std::ifstream in(file, std::ios::binary);
  return Font::decode(
      std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), file);
}

}  // namespace bloc::art
