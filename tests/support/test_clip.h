#pragma once
// A short test-pattern video made at test time by Debian's ffmpeg command.

#include <filesystem>

namespace bloc::test {

// Writes a WebM clip of `seconds` at 10 pictures a second; false when ffmpeg is missing or fails.
bool makeTestClip(const std::filesystem::path& file, int width, int height, double seconds = 1.0);

}  // namespace bloc::test
