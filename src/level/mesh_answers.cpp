#include "level/mesh_answers.h"

namespace bloc {

bool MeshAnswers::exists(int32_t mesh) {
  if (!check_.meshExists) return mesh >= 0;
  // Mesh numbers are small; a far one is asked every time rather than given a long list.
  constexpr int32_t kRemembered = 4096;
  if (mesh < 0 || mesh >= kRemembered) return check_.meshExists(mesh);
  const auto at = static_cast<std::size_t>(mesh);
  if (at >= known_.size()) known_.resize(at + 1, 0);
  if (known_[at] == 0) known_[at] = check_.meshExists(mesh) ? 1 : -1;
  return known_[at] > 0;
}

}  // namespace bloc
