/*
 * Links the build's fonts into a test folder, lists what the folder then holds in an index, and
 * opens it as the shipped root.
 */
#include "support/shipped_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/io/shipped_files.h"

namespace bloc::test {

void shipFolder(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  const fs::path fonts = fs::path(ShippedFiles::chooseRoot()) / "fonts";
  fs::create_directories(root / "fonts");
  for (const auto& font : fs::directory_iterator(fonts)) {
    const fs::path link = root / "fonts" / font.path().filename();
    // Skipping what exists lets the same root be shipped twice, and lets a test put its own font
    // in place.
    if (!fs::exists(link)) fs::create_symlink(font.path(), link);
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = entry.path().lexically_relative(root).generic_string();
    // is_regular_file follows links, so the linked fonts are listed too; the index leaves itself
    // out.
    if (entry.is_regular_file() && name != "index.txt") names.push_back(name);
  }
  // Directory iteration has no fixed order; sorting makes the index repeatable.
  std::sort(names.begin(), names.end());
  std::ofstream index(root / "index.txt", std::ios::binary | std::ios::trunc);
  for (const std::string& name : names) index << name << '\n';
  // Closing flushes the index to disk before open() below.
  index.close();
  const Status opened = ShippedFiles::open(root.string());
  ASSERT_TRUE(opened) << opened.error();
}

}  // namespace bloc::test
