/*
 * Checks a set of boxes against the voxels they were made from and reports the first mismatch as a
 * readable test failure. It first maps each voxel's cell to its colour, then walks every cell of
 * every box against that map while counting visits, and last compares the two totals.
 */
#pragma once
// The promise of mergeBoxes, checked cell by cell.

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/vector_relational.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "authoring/voxel_boxes.h"

namespace bloc::test {

inline std::string cellText(const glm::ivec3& c) {
  return std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.z);
}

// Every voxel covered by exactly one box of its colour, no box cell without a voxel, and no box
// edge longer than `maxEdge`.
inline ::testing::AssertionResult coversExactly(const std::vector<PlacedVoxel>& voxels,
                                                const std::vector<VoxelBox>& boxes, int32_t maxEdge) {
  std::unordered_map<glm::ivec3, Rgba, CellHash> colourAt;
  // Two voxels in one cell count as one, with the later colour.
  for (const PlacedVoxel& v : voxels) colourAt[v.cell] = v.colour;
  std::unordered_map<glm::ivec3, int, CellHash> covered;
  for (const VoxelBox& box : boxes) {
    // Tested before the loops, since a box with a zero or negative edge would run none of them and
    // pass unseen.
    if (glm::any(glm::lessThan(box.size, glm::ivec3(1))) ||
        glm::any(glm::greaterThan(box.size, glm::ivec3(maxEdge)))) {
      return ::testing::AssertionFailure()
             << "box at " << cellText(box.min) << " has size " << cellText(box.size);
    }
    for (int dy = 0; dy < box.size.y; ++dy) {
      for (int dz = 0; dz < box.size.z; ++dz) {
        for (int dx = 0; dx < box.size.x; ++dx) {
          glm::ivec3 cell = box.min + glm::ivec3(dx, dy, dz);
          auto it = colourAt.find(cell);
          if (it == colourAt.end())
            return ::testing::AssertionFailure() << "a box covers the empty cell " << cellText(cell);
          if (!(it->second == box.colour)) {
            return ::testing::AssertionFailure() << "a box covers " << cellText(cell) << " of another colour";
          }
          if (++covered[cell] > 1)
            return ::testing::AssertionFailure() << cellText(cell) << " is covered twice";
        }
      }
    }
  }
  // Each covered cell is known to hold a voxel, so equal counts mean that none was left out.
  if (covered.size() != colourAt.size()) {
    return ::testing::AssertionFailure()
           << covered.size() << " of " << colourAt.size() << " voxels are covered";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace bloc::test
