#pragma once
// Voxels as the authoring tool hands them on: one coloured cell of the game's world.
//
// World cells use the game's axes: left-handed, x right, y up, z forward (away from the camera).

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>

namespace bloc {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;

  bool operator==(const Rgba&) const = default;
};

struct PlacedVoxel {
  glm::ivec3 cell{0};
  Rgba colour;

  bool operator==(const PlacedVoxel&) const = default;
};

// For maps keyed by cell.
struct CellHash {
  std::size_t operator()(const glm::ivec3& c) const {
    uint64_t h = static_cast<uint32_t>(c.x);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(c.y);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(c.z);
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

}  // namespace bloc
