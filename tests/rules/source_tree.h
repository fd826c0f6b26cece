#pragma once
// The repository's own C and C++ sources, read as text for the tests that keep its rules.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bloc::rules {

struct SourceFile {
  std::string path;  // relative to the checkout, with forward slashes
  std::string text;  // comments blanked out, line breaks kept
};

// Every source and header file of the checkout, build folders and hidden folders left out.
std::vector<SourceFile> sourceFiles(const std::filesystem::path& root);

// Every CMakeLists.txt and .cmake file of the checkout, `#` comments blanked out.
std::vector<SourceFile> buildFiles(const std::filesystem::path& root);

// The checkout these tests were built from.
std::filesystem::path sourceRoot();

// `text` with its comments replaced by spaces; string and character literals and every line
// break stay where they were, so offsets and line numbers still point into the file.
std::string withoutComments(std::string_view text);

// The 1-based line of `offset` in `text`.
int lineOf(std::string_view text, std::size_t offset);

bool startsWith(std::string_view text, std::string_view prefix);

}  // namespace bloc::rules
