#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a temporary
// file in the same folder, are flushed to the disk, and the temporary is renamed into place.
// A crash or a full disk leaves either the old file or the new one, never a truncated one.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/core/result.h"

namespace bloc {

Status writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
Status writeFileAtomically(const std::filesystem::path& file, std::string_view text);

}  // namespace bloc
