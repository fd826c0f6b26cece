/*
 * Builds a shell command that has ffmpeg encode its generated test pattern as VP8, and reports
 * success by the exit status.
 */
#include "support/test_clip.h"

#include <cstdlib>
#include <string>

namespace bloc::test {

bool makeTestClip(const std::filesystem::path& file, int width, int height, double seconds) {
  // Probing first tells a missing ffmpeg apart before any folder is created.
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) return false;
  std::filesystem::create_directories(file.parent_path());
  // -nostdin keeps ffmpeg off the test's input, and -y overwrites an existing clip without asking.
  const std::string command = "ffmpeg -v error -nostdin -y -f lavfi -i testsrc=size=" +
                              std::to_string(width) + "x" + std::to_string(height) +
                              ":rate=10 -t " + std::to_string(seconds) +
                              " -pix_fmt yuv420p -c:v libvpx '" + file.string() + "'";
  return std::system(command.c_str()) == 0;
}

}  // namespace bloc::test
