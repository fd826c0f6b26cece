#pragma once
// A level check's answers about meshes, asked once for each mesh number of a level: a level
// names a few shapes thousands of times, and the game answers by looking up two resources.

#include <cstdint>
#include <vector>

#include "level/level_file.h"

namespace bloc {

class MeshAnswers {
 public:
  // The check must outlive the answers, which ask it later.
  explicit MeshAnswers(const LevelCheck& check) : check_(check) {}
  explicit MeshAnswers(const LevelCheck&&) = delete;

  // Whether the mesh names a shape; without a check of its own, any but a negative number does.
  bool exists(int32_t mesh);
  const LevelCheck& check() const { return check_; }

 private:
  const LevelCheck& check_;
  std::vector<int8_t> known_;  // by mesh number: 0 not asked yet, 1 found, -1 not found
};

}  // namespace bloc
