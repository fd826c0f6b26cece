#include "house_kit.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <limits>
#include <set>

#include "authoring/play_pose.h"
#include "authoring/play_view.h"
#include "platform/core/transform.h"

namespace bloc::houses {
namespace {

// The model is turned so that the play camera sees its front and left side, then tipped towards
// the camera about the camera's own sideways axis, so that the camera, level with it, looks down
// onto its plot and roofs and its walls still stand upright on screen.
constexpr float kModelYaw = kPlayYaw;
// How far from its centre the farthest corner of the largest part may reach, in world units:
// inside the one unit a drop lands within, with room for perspective.
constexpr float kSnapReach = kPlaySnapReach;

// How far a part of this mesh reaches per unit of scale.
float meshSize(int mesh) {
  if (mesh == kMesh_Pillar) return 2.0f;
  if (mesh == kMesh_Lantern) return 0.006f;
  return 1.0f;
}

}  // namespace

float yawFacing(Side side) {
  switch (side) {
    case Side::Front:
      return 0.0f;
    case Side::Back:
      return 180.0f;
    case Side::Left:
      return 90.0f;
    case Side::Right:
      return -90.0f;
  }
  return 0.0f;
}

glm::ivec3 normalOf(Side side) {
  switch (side) {
    case Side::Front:
      return {0, 0, -1};
    case Side::Back:
      return {0, 0, 1};
    case Side::Left:
      return {-1, 0, 0};
    case Side::Right:
      return {1, 0, 0};
  }
  return {0, 0, 0};
}

void HouseKit::group(const std::string& name) {
  const auto found = std::ranges::find(groupNames_, name);
  current_ = static_cast<std::size_t>(found - groupNames_.begin());
  if (found == groupNames_.end()) groupNames_.push_back(name);
}

void HouseKit::fill(glm::ivec3 low, glm::ivec3 high, Colour colour) {
  const glm::ivec3 a = glm::min(low, high), b = glm::max(low, high);
  for (int y = a.y; y <= b.y; ++y)
    for (int z = a.z; z <= b.z; ++z)
      for (int x = a.x; x <= b.x; ++x) cells_[key({x, y, z})] = Cell{current_, colour};
}

void HouseKit::piece(int mesh, Colour colour, glm::vec3 centre, float yaw, glm::vec3 scale) {
  AuthoringPart part;
  part.mesh = mesh;
  part.colour = colour;
  part.position = centre;
  part.rotation = {0.0f, yaw, 0.0f};
  part.scale = scale;
  pieces_.emplace_back(current_, part);
}

void HouseKit::slope(glm::ivec3 start, int length, Side rise, Colour colour) {
  if (length <= 0) return;
  const bool alongX = rise == Side::Front || rise == Side::Back;
  const glm::vec3 extent = alongX ? glm::vec3(length, 1, 1) : glm::vec3(1, 1, length);
  piece(kMesh_Slope, colour, glm::vec3(start) + extent * 0.5f,
        yawFacing(rise == Side::Front  ? Side::Back
                  : rise == Side::Back ? Side::Front
                  : rise == Side::Left ? Side::Right
                                       : Side::Left),
        {static_cast<float>(length), 1.0f, 1.0f});
}

void HouseKit::corner(glm::ivec3 at, Side riseX, Side riseZ, Colour colour) {
  // The shape's high point is at +x, +z.
  float yaw = 0.0f;
  if (riseX == Side::Right && riseZ == Side::Front) yaw = 90.0f;
  if (riseX == Side::Left && riseZ == Side::Front) yaw = 180.0f;
  if (riseX == Side::Left && riseZ == Side::Back) yaw = -90.0f;
  piece(kMesh_Corner, colour, glm::vec3(at) + 0.5f, yaw, glm::vec3(1.0f));
}

void HouseKit::windowFrame(glm::ivec3 at, Side side, Colour colour) {
  piece(kMesh_Window, colour, glm::vec3(at) + 0.5f + glm::vec3(normalOf(side)) * 0.5f, yawFacing(side),
        glm::vec3(1.0f));
}

std::vector<AuthoringPart> HouseKit::mergedBlocks(std::size_t group) const {
  std::set<Key> used;
  const auto free = [&](int x, int y, int z, Colour colour) {
    const Key k = key({x, y, z});
    const auto found = cells_.find(k);
    return found != cells_.end() && found->second.group == group && found->second.colour == colour &&
           !used.contains(k);
  };
  std::vector<AuthoringPart> parts;
  for (const auto& [k, cell] : cells_) {
    if (cell.group != group || used.contains(k)) continue;
    const auto [y0, z0, x0] = k;
    int x1 = x0, z1 = z0, y1 = y0;
    while (free(x1 + 1, y0, z0, cell.colour)) ++x1;
    const auto rowFree = [&](int y, int z) {
      for (int x = x0; x <= x1; ++x)
        if (!free(x, y, z, cell.colour)) return false;
      return true;
    };
    while (rowFree(y0, z1 + 1)) ++z1;
    const auto layerFree = [&](int y) {
      for (int z = z0; z <= z1; ++z)
        if (!rowFree(y, z)) return false;
      return true;
    };
    while (layerFree(y1 + 1)) ++y1;
    for (int y = y0; y <= y1; ++y)
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) used.insert(key({x, y, z}));
    AuthoringPart part;
    part.mesh = kMesh_Block;
    part.colour = cell.colour;
    part.scale = glm::vec3(x1 - x0 + 1, y1 - y0 + 1, z1 - z0 + 1);
    part.position = glm::vec3(x0, y0, z0) + part.scale * 0.5f;
    parts.push_back(part);
  }
  return parts;
}

std::size_t HouseKit::partCount() const {
  std::size_t count = pieces_.size();
  for (std::size_t g = 0; g < groupNames_.size(); ++g) count += mergedBlocks(g).size();
  return count;
}

AuthoringModel HouseKit::finish(const std::string& rootName, std::size_t maxGroups) const {
  std::vector<AuthoringGroup> groups;
  for (std::size_t g = 0; g < groupNames_.size(); ++g) {
    AuthoringGroup group;
    group.name = groupNames_[g];
    group.parts = mergedBlocks(g);
    for (const auto& [owner, part] : pieces_)
      if (owner == g) group.parts.push_back(part);
    if (!group.parts.empty()) groups.push_back(std::move(group));
  }
  while (groups.size() > maxGroups) {
    std::size_t best = 0;
    for (std::size_t g = 1; g + 1 < groups.size(); ++g) {
      if (groups[g].parts.size() + groups[g + 1].parts.size() <
          groups[best].parts.size() + groups[best + 1].parts.size())
        best = g;
    }
    auto& into = groups[best].parts;
    into.insert(into.end(), groups[best + 1].parts.begin(), groups[best + 1].parts.end());
    groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(best) + 1);
  }

  // The model's own turn, which shows the play camera its front and left side, is built into
  // the parts; the root only leans toward the camera about the camera's sideways axis, so the
  // house stands upright on screen and a sideways drag spins it on its feet.
  const glm::quat yaw = quatFromEuler({0.0f, kModelYaw, 0.0f});
  glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  float largestReach = 0.0f;
  for (AuthoringGroup& group : groups) {
    for (AuthoringPart& part : group.parts) {
      glm::vec3 half = part.scale * meshSize(part.mesh) * 0.5f;
      if (std::abs(std::abs(part.rotation.y) - 90.0f) < 1.0f) std::swap(half.x, half.z);
      part.position = yaw * part.position;
      part.rotation.y += kModelYaw;
      for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 offset{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                               corner & 4 ? half.z : -half.z};
        low = glm::min(low, part.position + yaw * offset);
        high = glm::max(high, part.position + yaw * offset);
      }
      largestReach = std::max(largestReach, glm::length(half));
    }
  }
  // A drop anywhere on a part's place must land: it lands within one world unit of the place's
  // centre, so the farthest corner of the largest part is brought inside that.
  const float scale = largestReach > 0.0f ? kSnapReach / largestReach : 1.0f;
  const glm::vec3 centre = (low + high) * 0.5f;
  const glm::vec3 halfSize = (high - low) * 0.5f * scale;

  AuthoringModel model;
  model.name = rootName;
  model.groups = std::move(groups);
  for (AuthoringGroup& group : model.groups) {
    for (AuthoringPart& part : group.parts) {
      part.position = (part.position - centre) * scale;
      part.scale *= scale;
    }
  }
  // Level files keep the distance to a tenth.
  model.position =
      play_view::kCameraPosition + glm::vec3(0.0f, 0.0f, std::round(playDistance(halfSize) * 10.0f) / 10.0f);
  model.rotation = {kPlayTilt, 0.0f, 0.0f};
  return model;
}

}  // namespace bloc::houses
