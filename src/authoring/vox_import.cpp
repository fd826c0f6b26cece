#include "authoring/vox_import.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include "authoring/editor.h"
#include "authoring/play_view.h"
#include "authoring/voxel_boxes.h"

namespace bloc {
namespace {

glm::vec4 colourOf(Rgba c) { return glm::vec4(c.r, c.g, c.b, c.a) / 255.0f; }

// How far in front of the play camera a box of this half size fills at most nine tenths of the
// view, on whichever of its axes is tighter.
float fittingDistance(glm::vec3 halfSize) {
  const float tanHalfHeight = std::tan(glm::radians(play_view::kFieldOfView) * 0.5f);
  const float tanHalfWidth = tanHalfHeight * static_cast<float>(play_view::kScreenWidth) /
                             static_cast<float>(play_view::kScreenHeight);
  return halfSize.z + std::max(halfSize.y / tanHalfHeight, halfSize.x / tanHalfWidth) / 0.9f;
}

}  // namespace

Result<AuthoringModel> importVox(const VoxFile& file, std::string modelName,
                                 const VoxImportOptions& options) {
  const glm::vec3 shapeSize = options.shapeBox.size();
  if (shapeSize.x <= 0.0f || shapeSize.y <= 0.0f || shapeSize.z <= 0.0f) {
    return failure(modelName + ": shape 0's mesh is flat, so it cannot be stretched over a box");
  }
  const std::vector<VoxelBox> boxes = mergeBoxes(flattenScene(file), MergeOptions{options.maxBoxSize});
  if (boxes.empty()) return failure(modelName + ": the model has no visible voxels");
  if (boxes.size() > options.maxParts) {
    return failure(modelName + ": " + std::to_string(boxes.size()) + " parts, more than the budget of " +
                   std::to_string(options.maxParts) + "; allow longer boxes or a larger budget");
  }

  glm::ivec3 low = boxes.front().min;
  glm::ivec3 high = boxes.front().min + boxes.front().size;
  for (const VoxelBox& box : boxes) {
    low = glm::min(low, box.min);
    high = glm::max(high, box.min + box.size);
  }
  const glm::vec3 modelCentre = (glm::vec3(low) + glm::vec3(high)) * 0.5f;
  const glm::vec3 halfSize = glm::vec3(high - low) * 0.5f;

  AuthoringModel model;
  model.name = std::move(modelName);
  model.position = play_view::kCameraPosition + glm::vec3(0.0f, 0.0f, fittingDistance(halfSize));
  const auto groups = groupByLayers(boxes, GroupOptions{options.layersPerGroup, options.maxGroups});
  for (std::size_t g = 0; g < groups.size(); ++g) {
    AuthoringGroup& group = model.groups.emplace_back();
    group.name = Editor::groupName(g, kGroupLetters);
    for (const VoxelBox& box : groups[g]) {
      AuthoringPart& part = group.parts.emplace_back();
      part.mesh = 0;
      part.colour = colourOf(box.colour);
      part.scale = glm::vec3(box.size) / shapeSize;
      // Cell i spans [i, i + 1); the model's centre sits on the model root.
      const glm::vec3 boxCentre = glm::vec3(box.min) + glm::vec3(box.size) * 0.5f - modelCentre;
      part.position = boxCentre - options.shapeBox.center() * part.scale;
    }
  }
  return model;
}

Result<AuthoringModel> importVoxFile(const std::filesystem::path& file, const VoxImportOptions& options) {
  Result<VoxFile> vox = readVoxFile(file);
  if (!vox) return failure(vox.error());
  return importVox(*vox, file.stem().string(), options);
}

}  // namespace bloc
