/*
 * Builds .vox models in memory from a size alone. Both builders take a file whose palette is
 * already set, add one model and push its voxels. Coordinates are stored as bytes, so a radius may
 * be at most 127 and a side at most 256.
 */
#include "bench_models.h"

#include <algorithm>

namespace bloc::bench_models {
namespace {

VoxFile withColours() {
  VoxFile file;
  file.version = 150;
  const Rgba colours[] = {{214, 84, 64, 255}, {236, 196, 90, 255}, {96, 160, 204, 255}, {132, 188, 104, 255}};
  // Index 0 means no voxel in the format, so colours start at 1.
  for (std::size_t i = 0; i < std::size(colours); ++i) file.palette[i + 1] = colours[i];
  return file;
}

}  // namespace

VoxFile dome(int radius) {
  VoxFile file = withColours();
  VoxModel& model = file.models.emplace_back();
  const int side = 2 * radius + 1;
  model.size = {side, side, radius + 1};  // z up
  for (int z = 0; z <= radius; ++z) {
    for (int y = -radius; y <= radius; ++y) {
      for (int x = -radius; x <= radius; ++x) {
        if (x * x + y * y + z * z > radius * radius) continue;
        // Four layers to a band: z 3 gives 1, z 4 gives 2, z 16 gives 1 again.
        const auto band = static_cast<uint8_t>(1 + (z / 4) % 4);
        model.voxels.push_back({static_cast<uint8_t>(x + radius), static_cast<uint8_t>(y + radius),
                                static_cast<uint8_t>(z), band});
      }
    }
  }
  return file;
}

VoxFile plate(int side) {
  VoxFile file = withColours();
  VoxModel& model = file.models.emplace_back();
  model.size = {side, side, 3};
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      model.voxels.push_back(
          {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, static_cast<uint8_t>(1 + (x + y) % 2)});
    }
  }
  // A side of 10 puts the block at 4 to 6; a side under 3 cannot hold it.
  const int middle = side / 2;
  for (int z = 1; z < 3; ++z) {
    for (int y = middle - 1; y <= middle + 1; ++y) {
      for (int x = middle - 1; x <= middle + 1; ++x) {
        model.voxels.push_back(
            {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(z), 3});
      }
    }
  }
  return file;
}

}  // namespace bloc::bench_models
