#pragma once
// Which files may include the headers of the libraries behind the platform layer. Game code,
// scenes, the app, tools and benchmarks reach SDL, GL, curl, SQLite, FFmpeg, stb and ImGui only
// through src/platform, so that porting the platform ports them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bloc::rules {

// The library an included header belongs to ("SDL", "SQLite", ...), or nothing for any other.
std::optional<std::string> platformLibraryOf(std::string_view header);

// Whether a file (path relative to the checkout) may include those headers itself.
bool mayUsePlatformLibraries(std::string_view path);

struct Include {
  int line = 0;
  std::string header;
};

// The #include lines of a file's text, with the header as written between <> or "".
std::vector<Include> includesOf(std::string_view text);

}  // namespace bloc::rules
