#pragma once
// A whole file as its bytes, for tests that compare what was written; empty when it cannot be
// read.

#include <filesystem>
#include <string>

namespace bloc::test {

std::string fileText(const std::filesystem::path& file);

}  // namespace bloc::test
