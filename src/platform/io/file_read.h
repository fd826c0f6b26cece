#pragma once
// Reading a whole file, with a message that names the file and what is wrong with it.

#include <cstdint>
#include <filesystem>

#include "platform/core/result.h"

namespace bloc {

// The size of a regular file that exists and can be measured.
Result<std::uintmax_t> readableFileSize(const std::filesystem::path& file);
// Reads exactly `size` bytes from the start of the file into `buffer`.
Status readWholeFile(const std::filesystem::path& file, char* buffer, std::uintmax_t size);

}  // namespace bloc
