#pragma once
// Test folders shipped as the game's shipped files: the index the build would write for them.

#include <filesystem>

namespace bloc::test {

// Writes `root`'s index.txt, naming every file under it, and ships from `root`; the build's
// fonts are linked into it first, as every shipped folder has them. Call it after the files
// are in place; ShippedFiles::reset() goes back to the build's own assets.
void shipFolder(const std::filesystem::path& root);

}  // namespace bloc::test
