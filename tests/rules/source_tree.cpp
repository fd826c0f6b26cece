/*
 * Walks a checkout, reads the files a filter accepts and blanks their comments, so that rules can
 * be searched for in the text without meeting commented-out code. `sourceFiles` and `buildFiles`
 * share one walk and differ in the filter and the comment cleaner they give it. Cleaning
 * overwrites characters and never removes them, so an offset found in cleaned text still gives the
 * right line through `lineOf`. Nothing is cached: each call reads the disk again.
 */
#include "source_tree.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <sstream>

namespace bloc::rules {
namespace {

bool isSource(const std::filesystem::path& file) {
  static constexpr std::array<std::string_view, 7> kExtensions = {".c", ".cc",  ".cpp", ".cxx",
                                                                  ".h", ".hpp", ".inl"};
  const std::string extension = file.extension().string();
  return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

// Build trees hold generated and copied files, not ours; hidden folders hold tool state.
bool isSkippedFolder(const std::filesystem::path& folder) {
  // The prefix test covers `build-debug` as well as `build`. The root itself is never tested,
  // because the walk yields only what lies inside it.
  const std::string name = folder.filename().string();
  return name.empty() || name[0] == '.' || startsWith(name, "build");
}

std::string readAll(const std::filesystem::path& file) {
  // Binary mode keeps the bytes as they are on disk, with no line-end translation to shift
  // offsets.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

template <class Keep, class Clean>
std::vector<SourceFile> filesOf(const std::filesystem::path& root, Keep keep, Clean clean) {
  std::vector<SourceFile> files;
  std::filesystem::recursive_directory_iterator it(root), end;
  for (; it != end; ++it) {
    if (it->is_directory() && isSkippedFolder(it->path())) {
      // Must come before the loop's `++it`, which would otherwise step into the folder.
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !keep(it->path())) continue;
    files.push_back(
        {std::filesystem::relative(it->path(), root).generic_string(), clean(readAll(it->path()))});
  }
  // Directory order is unspecified, so sorting gives the same order of files, and of reports, on
  // every machine.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
  return files;
}

std::string withoutHashComments(std::string text) {
  bool comment = false;
  for (char& c : text) {
    // Ending the comment before the blanking test is what preserves the line break itself.
    if (c == '\n') comment = false;
    if (c == '#') comment = true;
    if (comment) c = ' ';
  }
  return text;
}

}  // namespace

bool startsWith(std::string_view text, std::string_view prefix) {
  // `substr` stops at the end of a shorter text, so "bu" against "build" compares unequal and does
  // not throw.
  return text.substr(0, prefix.size()) == prefix;
}

std::filesystem::path sourceRoot() { return BLOC_SOURCE_DIR; }

std::vector<SourceFile> sourceFiles(const std::filesystem::path& root) {
  return filesOf(root, isSource, [](std::string_view text) { return withoutComments(text); });
}

std::vector<SourceFile> buildFiles(const std::filesystem::path& root) {
  const auto isBuildFile = [](const std::filesystem::path& file) {
    return file.filename() == "CMakeLists.txt" || file.extension() == ".cmake";
  };
  return filesOf(root, isBuildFile, withoutHashComments);
}

// Recognition reads `text` while blanking writes to `out`, so blanked characters never influence
// the scan. Each branch jumps past the whole comment or literal it met, so markers inside one are
// not taken for a new start: in `f("//"); // x` the string is stepped over and only the tail is
// blanked.
std::string withoutComments(std::string_view text) {
  std::string out(text);
  std::size_t i = 0;
  const auto blank = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to && k < out.size(); ++k) {
      if (out[k] != '\n') out[k] = ' ';
    }
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      const std::size_t end = std::min(text.find('\n', i), text.size());
      blank(i, end);
      i = end;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const std::size_t close = text.find("*/", i + 2);
      // An unclosed block comment runs to the end of the text.
      const std::size_t end = close == std::string_view::npos ? text.size() : close + 2;
      blank(i, end);
      i = end;
    } else if (c == 'R' && i + 1 < text.size() && text[i + 1] == '"' &&
               (i == 0 || !(std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_'))) {
      // A raw literal ends at )delimiter" and may hold anything, comment markers included.
      const std::size_t open = text.find('(', i + 2);
      if (open == std::string_view::npos) break;
      // For `R"x(a)x"` the delimiter is the one character between the quote and the parenthesis,
      // which makes the closing sequence `)x"`; with an empty delimiter it is `)"`.
      const std::string closing = ")" + std::string(text.substr(i + 2, open - i - 2)) + "\"";
      const std::size_t close = text.find(closing, open);
      i = close == std::string_view::npos ? text.size() : close + closing.size();
    } else if (c == '"' || c == '\'') {
      // A backslash skips two characters, so an escaped quote does not end the literal. A line
      // break does end it, which confines an unpaired quote to its own line.
      ++i;
      while (i < text.size() && text[i] != c && text[i] != '\n') i += text[i] == '\\' ? 2 : 1;
      ++i;
    } else {
      ++i;
    }
  }
  return out;
}

int lineOf(std::string_view text, std::size_t offset) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n'));
}

}  // namespace bloc::rules
