#include "include_rule.h"

#include <algorithm>
#include <array>
#include <regex>
#include <utility>

#include "source_tree.h"

namespace bloc::rules {

std::optional<std::string> platformLibraryOf(std::string_view header) {
  // Each pattern matches the whole header name as it is written in an #include.
  static const std::array<std::pair<std::regex, const char*>, 7> kLibraries = {{
      {std::regex(R"((SDL2/.*|SDL(_\w+)?\.h))"), "SDL"},
      {std::regex(R"(((GL|GLES|GLES2|GLES3|EGL|KHR)/.*|glad/.*|epoxy/.*))"), "GL/EGL"},
      {std::regex(R"(curl/.*)"), "curl"},
      {std::regex(R"(sqlite3(ext)?\.h)"), "SQLite"},
      {std::regex(R"((libav\w*|libsw\w*)/.*)"), "FFmpeg (libav*)"},
      {std::regex(R"((stb/.*|stb_\w+\.h))"), "stb"},
      {std::regex(R"((imgui/.*|imgui\w*\.h|backends/imgui\w*\.h))"), "ImGui"},
  }};
  const std::string name(header);
  for (const auto& [pattern, library] : kLibraries) {
    if (std::regex_match(name, pattern)) return library;
  }
  return std::nullopt;
}

bool mayUsePlatformLibraries(std::string_view path) {
  // The platform layer itself, and its own tests, which look beneath it.
  if (startsWith(path, "src/platform/") || startsWith(path, "tests/platform/")) return true;
  // The bare-GLES draw that the render benchmark holds the engine's frame against: it has to
  // talk to GL directly to measure what the engine adds.
  if (path == "bench/gles_reference.cpp") return true;
  // Damages the preference store's file beneath the store, as another program or a bad disk
  // would, to see the game recover.
  if (path == "tests/scenes/store_safety_test.cpp") return true;
  return false;
}

std::vector<Include> includesOf(std::string_view text) {
  static const std::regex kInclude(R"([ \t]*#[ \t]*include[ \t]*[<"]([^>"]+)[>"].*)");
  std::vector<Include> found;
  int line = 1;
  std::size_t begin = 0;
  while (begin <= text.size()) {
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    const std::string current(text.substr(begin, end - begin));
    std::smatch match;
    if (std::regex_match(current, match, kInclude)) found.push_back({line, match[1].str()});
    begin = end + 1;
    ++line;
  }
  return found;
}

}  // namespace bloc::rules
