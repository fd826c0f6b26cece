// Paints the app icon, a small voxel house on a patch of grass, at every size the desktop icon
// theme wants and once for the window and the share button, and the four title letters
// "BLOC" as voxel block letters. Running it again writes the same files.
//
//   make_icons [--assets folder]    writes <assets>/resources/Title/<i>.png,
//                                   <assets>/resources/Icon/bloc.png and
//                                   <assets>/desktop/icons/<n>x<n>/com.blocgames.bloc.png

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "voxel_painter.h"

namespace {

namespace fs = std::filesystem;
using bloc::Picture;
using bloc::tools::Projection;
using bloc::tools::Voxel;

constexpr glm::vec3 kGrass{0.42f, 0.74f, 0.34f};
constexpr glm::vec3 kWall{0.97f, 0.91f, 0.78f};
constexpr glm::vec3 kRoof{0.86f, 0.32f, 0.24f};
constexpr glm::vec3 kDoor{0.55f, 0.34f, 0.20f};
constexpr glm::vec3 kWindow{0.52f, 0.78f, 0.96f};
constexpr glm::vec3 kChimney{0.58f, 0.52f, 0.52f};

// Later cells replace earlier ones, so details are laid over the plain shapes.
class Model {
 public:
  void box(glm::ivec3 low, glm::ivec3 high, glm::vec3 colour) {
    for (int x = low.x; x <= high.x; ++x)
      for (int y = low.y; y <= high.y; ++y)
        for (int z = low.z; z <= high.z; ++z) cells_[{x, y, z}] = colour;
  }
  std::vector<Voxel> voxels() const {
    std::vector<Voxel> all;
    for (const auto& [cell, colour] : cells_)
      all.push_back({{std::get<0>(cell), std::get<1>(cell), std::get<2>(cell)}, colour});
    return all;
  }

 private:
  std::map<std::tuple<int, int, int>, glm::vec3> cells_;
};

std::vector<Voxel> house() {
  Model m;
  m.box({0, 0, 0}, {8, 0, 8}, kGrass);
  m.box({2, 1, 2}, {6, 4, 6}, kWall);
  // A stepped gable roof with its ridge along x, overhanging the walls by one.
  for (int step = 0; step < 4; ++step) m.box({1, 5 + step, 1 + step}, {7, 5 + step, 7 - step}, kRoof);
  m.box({5, 7, 2}, {5, 9, 2}, kChimney);
  m.box({3, 1, 6}, {3, 2, 6}, kDoor);
  m.box({5, 3, 6}, {5, 3, 6}, kWindow);
  m.box({6, 3, 3}, {6, 3, 3}, kWindow);
  m.box({6, 3, 5}, {6, 3, 5}, kWindow);
  return m.voxels();
}

// Five by seven, top row first.
std::vector<Voxel> letter(const char* const rows[7], glm::vec3 colour) {
  Model m;
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 5; ++c)
      if (rows[r][c] == '#') m.box({c, 6 - r, 0}, {c, 6 - r, 1}, colour);
  return m.voxels();
}

bool save(const Picture& picture, const fs::path& file) {
  fs::create_directories(file.parent_path());
  if (bloc::Status saved = picture.savePng(file); !saved) {
    std::fprintf(stderr, "make_icons: %s: %s\n", file.c_str(), saved.error().c_str());
    return false;
  }
  std::printf("%s\n", file.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Paints the app icon and the title letters"};
  fs::path assets = BLOC_ASSETS_DIR;
  cli.add_option("--assets", assets, "The assets folder to write into");
  CLI11_PARSE(cli, argc, argv);

  bool ok = true;
  const Projection iso{{0.866f, 0.5f}, {0.0f, -1.0f}, {-0.866f, 0.5f}};
  const Picture icon = bloc::tools::paintVoxels(house(), iso, 1024, 1024, 48);
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    ok &= save(bloc::tools::shrink(icon, size, size),
               assets / "desktop/icons" / folder / "com.blocgames.bloc.png");
  }
  ok &= save(bloc::tools::shrink(icon, 256, 256), assets / "resources/Icon/bloc.png");

  const char* const b[7] = {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."};
  const char* const l[7] = {"#....", "#....", "#....", "#....", "#....", "#....", "#####"};
  const char* const o[7] = {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
  const char* const c[7] = {".####", "#....", "#....", "#....", "#....", "#....", ".####"};
  const struct {
    const char* const* rows;
    glm::vec3 colour;
  } letters[] = {{b, {0.98f, 0.55f, 0.25f}},
                 {l, {0.30f, 0.62f, 0.92f}},
                 {o, {0.36f, 0.74f, 0.40f}},
                 {c, {0.90f, 0.34f, 0.36f}}};
  // Seen from the front, a little from above and the right, so the blocks show their depth.
  const Projection front{{1.0f, 0.0f}, {0.0f, -1.0f}, {-0.28f, 0.28f}};
  for (int i = 0; i < 4; ++i) {
    const Picture big =
        bloc::tools::paintVoxels(letter(letters[i].rows, letters[i].colour), front, 800, 1120, 40);
    ok &= save(bloc::tools::shrink(big, 400, 560), assets / "resources/Title" / (std::to_string(i) + ".png"));
  }
  return ok ? 0 : 1;
}
