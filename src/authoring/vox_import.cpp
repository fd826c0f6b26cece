/*
 * Turns a voxel model into groups of parts that stretch one mesh, placed in front of the play
 * camera. Two routes meet in modelOfGroups: importVox merges the visible voxels, refuses too many
 * parts and groups them by layer, while importVoxForPlay hands them to fitForPlay and then poses
 * the result. The variants that take a path load the file and pass it on to these two. Both routes
 * check the shape box before building, because modelOfGroups divides by its size.
 */
#include "authoring/vox_import.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include "authoring/editor.h"
#include "authoring/play_pose.h"
#include "authoring/play_view.h"
#include "authoring/voxel_boxes.h"
#include "platform/io/file_read.h"

namespace bloc {
namespace {

glm::vec4 colourOf(Rgba c) { return glm::vec4(c.r, c.g, c.b, c.a) / 255.0f; }

// How far in front of the play camera a box of this half size fills at most nine tenths of the
// view, on whichever of its axes is tighter.
float fittingDistance(glm::vec3 halfSize) {
  const float tanHalfHeight = std::tan(glm::radians(play_view::kFieldOfView) * 0.5f);
  const float tanHalfWidth = tanHalfHeight * static_cast<float>(play_view::kScreenWidth) /
                             static_cast<float>(play_view::kScreenHeight);
  // The distance runs to the box's centre, but its near face looks largest, so halfSize.z comes on
  // top. With both tangents at 1 and half sizes (9, 4, 3) this gives 3 + 9 / 0.9 = 13: the near
  // face is 10 away, where half the view measures 10.
  return halfSize.z + std::max(halfSize.y / tanHalfHeight, halfSize.x / tanHalfWidth) / 0.9f;
}

Status checkShapeBox(const Bounds& shapeBox, const std::string& modelName) {
  const glm::vec3 size = shapeBox.size();
  // An inverted box is refused along with a flat one; a zero here would make the part scales
  // infinite.
  if (size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f) {
    return failure(modelName + ": shape 0's mesh is flat, so it cannot be stretched over a box");
  }
  return success();
}

// Needs at least one group with a box in the first one, since the bounds start from that box.
AuthoringModel modelOfGroups(const std::vector<std::vector<VoxelBox>>& groups, std::string modelName,
                             const Bounds& shapeBox) {
  const glm::vec3 shapeSize = shapeBox.size();
  glm::ivec3 low = groups.front().front().min;
  // The high corner is one past the last cell: a lone box at x = 2 of size 4 gives low 2 and high
  // 6, so centre 4 and half size 2.
  glm::ivec3 high = low + groups.front().front().size;
  for (const auto& group : groups) {
    for (const VoxelBox& box : group) {
      low = glm::min(low, box.min);
      high = glm::max(high, box.min + box.size);
    }
  }
  const glm::vec3 modelCentre = (glm::vec3(low) + glm::vec3(high)) * 0.5f;
  const glm::vec3 halfSize = glm::vec3(high - low) * 0.5f;

  AuthoringModel model;
  model.name = std::move(modelName);
  model.position = play_view::kCameraPosition + glm::vec3(0.0f, 0.0f, fittingDistance(halfSize));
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
      // Scaling also moves a mesh whose box is not centred on its origin, and this takes that
      // shift back. For a shape box from 0 to 1 and a box of 4 cells centred on 0, the position is
      // 0 - 0.5 * 4 = -2, so the part spans -2 to 2.
      part.position = boxCentre - shapeBox.center() * part.scale;
    }
  }
  return model;
}

// "2,000,000": counts a player reads in a message.
std::string grouped(std::uintmax_t n) {
  std::string digits = std::to_string(n);
  // The index is signed because it drops below zero: "1234567" gets commas at 4 and 1, then -2
  // ends the loop. Stopping at 0 keeps "123" from becoming ",123".
  for (std::ptrdiff_t at = std::ssize(digits) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

// "12.5 MB" (of 2^20 bytes, as file browsers count) from a megabyte up, else "5,000 bytes".
std::string sizeText(std::uintmax_t bytes) {
  constexpr std::uintmax_t kMegabyte = 1u << 20;
  if (bytes < kMegabyte) return grouped(bytes) + " bytes";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / static_cast<double>(kMegabyte));
  return text;
}

std::string tooManyBytes(const std::string& name, std::uintmax_t bytes, std::uintmax_t limit) {
  return name + ": too large, " + sizeText(bytes) + " where a model may have " + sizeText(limit);
}

// Drops directories as well as the extension, so a name that is a whole path still gives a short
// model name.
std::string stem(std::string_view fileName) { return std::filesystem::path(fileName).stem().string(); }

// Everything the file places, hidden voxels too: what reading the scene costs.
std::size_t placedVoxels(const VoxFile& file) {
  std::size_t count = 0;
  for (const ModelPlacement& placement : placeModels(file))
    count += file.models[static_cast<std::size_t>(placement.model)].voxels.size();
  return count;
}

// Reports the fractions from..to of the whole.
ImportProgress stage(const ImportProgress& progress, float from, float to) {
  if (!progress) return {};
  // The caller's callback is held by reference, so the returned one must not outlive it. With 0.25
  // to 0.95, a fraction of 0.5 is reported as 0.6.
  return [&progress, from, to](float f) { progress(from + (to - from) * f); };
}

}  // namespace

Result<AuthoringModel> importVox(const VoxFile& file, std::string modelName,
                                 const VoxImportOptions& options) {
  if (Status shape = checkShapeBox(options.shapeBox, modelName); !shape) return failure(shape.error());
  const std::vector<VoxelBox> boxes = mergeBoxes(flattenScene(file), MergeOptions{options.maxBoxSize});
  if (boxes.empty()) return failure(modelName + ": the model has no visible voxels");
  // The budget applies to merged boxes, not voxels, so it can only be checked after merging.
  if (boxes.size() > options.maxParts) {
    return failure(modelName + ": " + std::to_string(boxes.size()) + " parts, more than the budget of " +
                   std::to_string(options.maxParts) + "; allow longer boxes or a larger budget");
  }
  const auto groups = groupByLayers(boxes, GroupOptions{options.layersPerGroup, options.maxGroups});
  return modelOfGroups(groups, std::move(modelName), options.shapeBox);
}

Result<FittedModel> importVoxForPlay(std::span<const uint8_t> bytes, std::string_view fileName,
                                     const PlayFitOptions& options, const ImportProgress& progress,
                                     const std::atomic<bool>* cancel) {
  const std::string name(fileName);
  const auto cancelled = [&] { return cancel && cancel->load(); };
  if (bytes.size() > options.maxFileBytes) {
    return failure(tooManyBytes(name, bytes.size(), options.maxFileBytes));
  }
  if (Status shape = checkShapeBox(options.shapeBox, name); !shape) return failure(shape.error());
  if (progress) progress(0.0f);
  Result<VoxFile> file = parseVox(bytes, name);
  if (!file) return failure(file.error());
  // Counted before flattening, whose time and memory grow with the placed voxels.
  if (const std::size_t voxels = placedVoxels(*file); voxels > options.maxVoxels) {
    return failure(name + ": too large, " + grouped(voxels) + " voxels where a model may have " +
                   grouped(options.maxVoxels));
  }
  if (cancelled()) return failure(name + ": the import was cancelled");
  if (progress) progress(0.1f);
  const std::vector<PlacedVoxel> visible = flattenScene(*file);
  if (cancelled()) return failure(name + ": the import was cancelled");
  if (progress) progress(0.25f);
  Result<FittedBoxes> fitted = fitForPlay(visible, options, name, stage(progress, 0.25f, 0.95f), cancel);
  if (!fitted) return failure(fitted.error());
  // Messages use the full name, the model only its stem.
  FittedModel out{modelOfGroups(fitted->groups, stem(fileName), options.shapeBox), fitted->fit};
  poseForPlay(out.model, options.shapeBox);
  // Stops short of 1 because voxToLevel still has the level to build and check.
  if (progress) progress(0.95f);
  return out;
}

Result<FittedModel> importVoxFileForPlay(const std::filesystem::path& file, const PlayFitOptions& options) {
  Result<std::uintmax_t> size = readableFileSize(file);
  if (!size) return failure(size.error());
  const std::string name = file.generic_string();
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (*size > options.maxFileBytes) {
    return failure(tooManyBytes(name, *size, options.maxFileBytes));
  }
  std::vector<uint8_t> bytes(static_cast<std::size_t>(*size));
  if (Status read = readWholeFile(file, reinterpret_cast<char*>(bytes.data()), *size); !read) {
    return failure(read.error());
  }
  return importVoxForPlay(bytes, name, options);
}

Result<AuthoringModel> importVoxFile(const std::filesystem::path& file, const VoxImportOptions& options) {
  Result<VoxFile> vox = readVoxFile(file);
  if (!vox) return failure(vox.error());
  return importVox(*vox, file.stem().string(), options);
}

}  // namespace bloc
