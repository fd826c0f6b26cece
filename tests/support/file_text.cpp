/*
 * Reads a file unchanged, line endings included, by opening it in binary mode.
 */
#include "support/file_text.h"

#include <fstream>
#include <iterator>

namespace bloc::test {

std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace bloc::test
