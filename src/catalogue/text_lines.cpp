/*
 * Wraps text for display, measuring in code points and cutting in bytes. breakLines fills each
 * line with as many words as fit and can shorten the result; breakPath does the same with folder
 * names, each keeping its slash. Both return the text unchanged for a width of 0, which could hold
 * nothing.
 */
#include "catalogue/text_lines.h"

#include <vector>

namespace bloc {
namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx.
bool continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t lengthOf(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += continues(c) ? 0 : 1;
  return n;
}

// The bytes of the first `count` code points.
std::size_t bytesOf(const std::string& text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size(); ++at) {
    // Stops at the first byte of the code point after the wanted ones: for "éa" and a count of 1
    // it returns 2.
    if (!continues(text[at]) && seen++ == count) break;
  }
  return at;
}

}  // namespace

std::string breakLines(const std::string& text, std::size_t width, std::size_t maxLines) {
  if (width == 0) return text;
  std::vector<std::string> lines(1);
  const auto place = [&](std::string word) {
    while (!word.empty()) {
      // Fetched again on each pass, because emplace_back below may move the lines in memory.
      std::string& line = lines.back();
      const std::size_t used = lengthOf(line);
      const std::size_t gap = used > 0 ? 1 : 0;
      // At width 10, "hello" and "world" need 5 + 1 + 5 = 11, so the second word starts a new
      // line.
      if (used + gap + lengthOf(word) <= width) {
        if (gap) line += ' ';
        line += word;
        return;
      }
      // Tries again on an empty line; a word that does not fit there either is cut.
      if (used > 0) {
        lines.emplace_back();
        continue;
      }
      const std::size_t cut = bytesOf(word, width);
      line = word.substr(0, cut);
      word.erase(0, cut);
      lines.emplace_back();
    }
  };
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t end = text.find_first_of(" \n", at);
    // Two spaces in a row give an empty word, which adds nothing, so runs of spaces shrink to one.
    place(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    if (text[end] == '\n') lines.emplace_back();
    at = end + 1;
  }
  // A word that filled its line exactly leaves an empty one behind it.
  if (lines.size() > 1 && lines.back().empty() && !text.ends_with('\n')) lines.pop_back();

  if (lines.size() > maxLines) {
    lines.resize(maxLines);
    std::string& last = lines.back();
    // Leaves room for the dots: at width 10, at most 7 characters stay.
    const std::size_t keep = width > 3 ? width - 3 : 0;
    if (lengthOf(last) > keep) last.erase(bytesOf(last, keep));
    last += "...";
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

std::string breakPath(const std::string& path, std::size_t width) {
  if (width == 0) return path;
  std::vector<std::string> lines(1);
  std::size_t at = 0;
  while (at < path.size()) {
    const std::size_t slash = path.find('/', at);
    const std::size_t end = slash == std::string::npos ? path.size() : slash + 1;
    std::string piece = path.substr(at, end - at);
    at = end;
    // At width 12, "/data/blocs/models" gives "/data/blocs/", exactly 12 long, then "models".
    if (!lines.back().empty() && lengthOf(lines.back()) + lengthOf(piece) > width) lines.emplace_back();
    while (lengthOf(piece) > width) {
      const std::size_t cut = bytesOf(piece, width);
      lines.back() = piece.substr(0, cut);
      piece.erase(0, cut);
      lines.emplace_back();
    }
    lines.back() += piece;
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

}  // namespace bloc
