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

enum class FolderSync {
  Now,    // the rename is on the disk when the call returns
  Later,  // the caller syncs the folder once after a batch of writes (syncFolder)
};

Status writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                           FolderSync folderSync = FolderSync::Now);
Status writeFileAtomically(const std::filesystem::path& file, std::string_view text,
                           FolderSync folderSync = FolderSync::Now);

// Makes the renames done in `folder` survive a power cut.
Status syncFolder(const std::filesystem::path& folder);

// Whether a file name is one of our temporaries (".<name>.tmp-<pid>-<n>").
bool isAtomicTemporary(std::string_view fileName);

// Removes the temporaries that interrupted writes left anywhere under `root`, skipping those of
// processes still running. Returns how many were removed; failures are logged.
int removeStaleTemporaries(const std::filesystem::path& root);

}  // namespace bloc
