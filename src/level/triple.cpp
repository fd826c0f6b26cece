#include "level/triple.h"

#include <charconv>
#include <cmath>
#include <glm/common.hpp>

namespace bloc {
namespace {

std::string_view trimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<float> parseNumber(std::string_view item) {
  item = trimSpaces(item);
  if (!item.empty() && item.front() == '+') {
    item.remove_prefix(1);
    // from_chars takes a "-" of its own, so "+-1" must be stopped here.
    if (!item.empty() && item.front() == '-') return std::nullopt;
  }
  float value = 0;
  const char* end = item.data() + item.size();
  auto [stop, ec] = std::from_chars(item.data(), end, value);
  // from_chars also spells out "inf" and "nan"; neither is a place or a size.
  if (ec != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

void appendNumber(std::string& out, float value) {
  char digits[64];  // the widest float in fixed-point with four decimals needs 45
  auto [stop, ec] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 4);
  std::string_view text(digits, ec == std::errc() ? static_cast<std::size_t>(stop - digits) : 0);
  // A tiny negative value would otherwise flip a file between "0.0000" and "-0.0000".
  if (text == "-0.0000") text.remove_prefix(1);
  out += text;
}

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Past the decimal digits from `p`.
const char* skipDigits(const char* p, const char* end) {
  while (p != end && isDigit(*p)) ++p;
  return p;
}

// Past the decimals after a point. Writers print four: one test takes them, where a loop would
// branch on each and mispredict its own end.
const char* skipDecimals(const char* p, const char* end) {
  if (end - p >= 4 && isDigit(p[0]) + isDigit(p[1]) + isDigit(p[2]) + isDigit(p[3]) == 4) p += 4;
  return skipDigits(p, end);
}

}  // namespace

std::optional<glm::vec3> parseTriple(std::string_view text) {
  glm::vec3 v(0.0f);
  for (int i = 0; i < 3; ++i) {
    std::size_t comma = text.find(',');
    std::optional<float> n = parseNumber(text.substr(0, comma));
    if (!n) return std::nullopt;
    v[i] = *n;
    if (comma == std::string_view::npos) {
      if (i < 2) return std::nullopt;
    } else {
      text.remove_prefix(comma + 1);
    }
  }
  return v;
}

bool isTriple(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  for (int i = 0; i < 3; ++i) {
    // One sweep per item. A plain decimal of at most 20 digits is always a finite float that
    // does not round to zero, so from_chars would take it; anything else is left to it.
    const char* const start = p;
    // Added, not branched on: signs come in no order a processor could predict.
    if (p != end) p += *p == '-';
    const char* afterWhole = skipDigits(p, end);
    std::size_t count = static_cast<std::size_t>(afterWhole - p);
    p = afterWhole;
    if (p != end && *p == '.') {
      const char* afterFraction = skipDecimals(p + 1, end);
      count += static_cast<std::size_t>(afterFraction - p - 1);
      p = afterFraction;
    }
    if (count == 0 || count > 20 || (p != end && *p != ',')) {
      while (p != end && *p != ',') ++p;
      if (!parseNumber(std::string_view(start, static_cast<std::size_t>(p - start)))) return false;
    }
    if (p == end) return i == 2;
    ++p;
  }
  return true;
}

std::string formatTriple(glm::vec3 v) {
  std::string out;
  out.reserve(3 * 12);
  for (int i = 0; i < 3; ++i) {
    if (i > 0) out += ',';
    appendNumber(out, v[i]);
  }
  return out;
}

std::optional<std::array<glm::vec3, 4>> parseBoundaries(std::string_view text) {
  std::array<glm::vec3, 4> points;
  for (std::size_t i = 0; i < points.size(); ++i) {
    std::size_t bar = text.find('|');
    bool last = i + 1 == points.size();
    if (last != (bar == std::string_view::npos)) return std::nullopt;
    std::optional<glm::vec3> p = parseTriple(text.substr(0, bar));
    if (!p) return std::nullopt;
    points[i] = *p;
    if (!last) text.remove_prefix(bar + 1);
  }
  return points;
}

std::string formatBoundaries(const std::array<glm::vec3, 4>& points) {
  std::string out;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) out += '|';
    out += formatTriple(points[i]);
  }
  return out;
}

std::optional<glm::vec4> parseColour(std::string_view text) {
  std::optional<glm::vec3> rgb = parseTriple(text);
  if (!rgb) return std::nullopt;
  for (int i = 0; i < 3; ++i) {
    if ((*rgb)[i] < 0.0f || (*rgb)[i] > 1.0f) return std::nullopt;
  }
  return glm::vec4(*rgb, 1.0f);
}

std::string formatColour(glm::vec3 rgb) { return formatTriple(glm::clamp(rgb, 0.0f, 1.0f)); }

std::string formatColour(glm::vec4 rgba) { return formatColour(glm::vec3(rgba)); }

}  // namespace bloc
