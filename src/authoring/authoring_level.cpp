/*
 * Turns an authored model into level data: poses, palette and the four frame markers.
 * levelOfModel() first computes where the parts stand in the world, then moves the root and group
 * pivots to the centres of their parts and derives new local positions that keep the parts in
 * place. The same world matrices then give each part's box, which PlayViewScreen projects to find
 * how far the model reaches on the play screen. All positions go through localMatrix() and
 * intoParent(), so a change to either affects the whole level.
 */
#include "authoring/authoring_level.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "authoring/editor_rig.h"
#include "authoring/play_view.h"
#include "level/triple.h"
#include "platform/core/transform.h"

namespace bloc {
namespace {

// Each step below computes as the scene objects do (parent matrix times local matrix, a new
// world position taken back through the parent's inverse), so that the numbers agree to the bit.
glm::mat4 localMatrix(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
  // Read from the right: a point is scaled, then rotated, then moved.
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
         glm::scale(glm::mat4(1.0f), scale);
}

glm::vec3 intoParent(const glm::mat4& parentWorld, glm::vec3 world) {
  // Inverts the parent's matrix, so the parent must have no zero scale on any axis.
  return glm::vec3(glm::inverse(parentWorld) * glm::vec4(world, 1.0f));
}

// The authoring camera's screen point of a world point: at the play view's pose, field of view
// and reference resolution.
class PlayViewScreen {
 public:
  PlayViewScreen() {
    const glm::mat4 cameraWorld =
        glm::mat4(1.0f) * localMatrix(play_view::kCameraPosition,
                                      glm::normalize(quatFromEuler(play_view::kCameraEulerAngles)),
                                      glm::vec3(1.0f));
    // Built from position and rotation alone, so no scale can enter the view matrix.
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), glm::vec3(cameraWorld[3])) *
        glm::mat4_cast(glm::normalize(quatFromEuler(play_view::kCameraEulerAngles)));
    worldToCamera_ = glm::inverse(cameraToWorld);
    const float aspect =
        static_cast<float>(play_view::kScreenWidth) / static_cast<float>(play_view::kScreenHeight);
    projection_ = glm::perspectiveLH_NO(glm::radians(play_view::kFieldOfView), aspect,
                                        play_view::kNearClipPlane, play_view::kFarClipPlane);
  }

  glm::vec2 operator()(glm::vec3 world) const {
    const glm::vec4 view = worldToCamera_ * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projection_ * view;
    // Keeps the division below finite for a point level with the camera, where w is close to zero.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // Maps -1..1 to pixels, with y growing upwards: x = 0.5 becomes 0.75 of the width. Nothing is
    // clamped, because the frame search has to compare points that lie off the screen.
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(play_view::kScreenWidth),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(play_view::kScreenHeight)};
  }

 private:
  glm::mat4 worldToCamera_{1.0f};
  glm::mat4 projection_{1.0f};
};

struct PartPose {
  glm::vec3 local{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  glm::mat4 world{1.0f};
};

}  // namespace

Result<Model> levelOfModel(const AuthoringModel& model, const ShapeBox& shapeBox) {
  // Both checks come before any arithmetic, since the part counts are divisors further down.
  if (model.groups.empty()) return failure(model.name + ": the model holds no groups");
  for (const AuthoringGroup& group : model.groups) {
    if (group.parts.empty()) return failure(model.name + ": group \"" + group.name + "\" holds no parts");
  }
  // The holder stands at the origin, unturned and unscaled, so the root's local position is also
  // its world position.
  const glm::mat4 holderWorld(1.0f);
  const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::quat rootRotation = glm::normalize(quatFromEuler(model.rotation));
  glm::mat4 rootWorld = holderWorld * localMatrix(model.position, rootRotation, model.scale);

  // The parts' world positions as built.
  std::vector<std::vector<PartPose>> parts(model.groups.size());
  std::vector<glm::vec3> groupCentres;
  glm::vec3 total(0.0f);
  std::size_t partCount = 0;
  for (std::size_t g = 0; g < model.groups.size(); ++g) {
    const AuthoringGroup& group = model.groups[g];
    const glm::mat4 groupWorld = rootWorld * localMatrix(group.position, identity, glm::vec3(1.0f));
    glm::vec3 sum(0.0f);
    for (const AuthoringPart& part : group.parts) {
      PartPose& pose = parts[g].emplace_back();
      pose.rotation = glm::normalize(quatFromEuler(part.rotation));
      pose.scale = part.scale;
      pose.world = groupWorld * localMatrix(part.position, pose.rotation, pose.scale);
      sum += glm::vec3(pose.world[3]);
    }
    partCount += group.parts.size();
    total += sum;
    groupCentres.push_back(sum / static_cast<float>(group.parts.size()));
  }

  // Pivots to the centre of their parts, the parts staying where they are.
  const glm::vec3 rootLocal = intoParent(holderWorld, total / static_cast<float>(partCount));
  // Must be replaced before any group is placed: group positions are taken relative to the moved
  // root, while groupCentres and the poses still hold world positions from the first pass.
  rootWorld = holderWorld * localMatrix(rootLocal, rootRotation, model.scale);
  std::vector<glm::vec3> groupLocals;
  for (std::size_t g = 0; g < model.groups.size(); ++g) {
    const glm::vec3 groupLocal = intoParent(rootWorld, groupCentres[g]);
    groupLocals.push_back(groupLocal);
    const glm::mat4 groupWorld = rootWorld * localMatrix(groupLocal, identity, glm::vec3(1.0f));
    for (PartPose& pose : parts[g]) {
      pose.local = intoParent(groupWorld, glm::vec3(pose.world[3]));
      // Recomputed from the new local position, because the frame search below reads this matrix
      // and should see the part as the level will place it.
      pose.world = groupWorld * localMatrix(pose.local, pose.rotation, pose.scale);
    }
  }

  // The palette, in order of first appearance.
  std::vector<glm::vec4> palette;
  Model level;
  level.parent.resize(model.groups.size());
  for (std::size_t g = 0; g < model.groups.size(); ++g) {
    Parent& parent = level.parent[g];
    parent.pos = formatTriple(groupLocals[g]);
    for (std::size_t p = 0; p < model.groups[g].parts.size(); ++p) {
      const AuthoringPart& part = model.groups[g].parts[p];
      const PartPose& pose = parts[g][p];
      // Colours match only when all four components are exactly equal. Parts coloured red, blue,
      // red get the indices 0, 1, 0, and the palette holds two entries.
      auto known = std::find(palette.begin(), palette.end(), part.colour);
      if (known == palette.end()) known = palette.insert(palette.end(), part.colour);
      Child& child = parent.child.emplace_back();
      child.pos = formatTriple(pose.local);
      child.rot = formatTriple(eulerFromQuat(pose.rotation));
      child.sca = formatTriple(pose.scale);
      child.col = static_cast<int32_t>(known - palette.begin());
      child.mesh = part.mesh;
    }
  }

  // The frame: each marker starts on the far side of the screen and moves to the part most
  // beyond it, half that part's box farther out.
  const PlayViewScreen screen;
  // The starting points are deliberately on the wrong sides, so that parts reaching past them take
  // over the markers.
  glm::vec3 right{-kMarkerReach, 0.0f, 1.0f}, left{kMarkerReach, 0.0f, 1.0f};
  glm::vec3 top{0.0f, -kMarkerReach, 1.0f}, bottom{0.0f, kMarkerReach, 1.0f};
  for (std::size_t g = 0; g < model.groups.size(); ++g) {
    for (std::size_t p = 0; p < model.groups[g].parts.size(); ++p) {
      const Bounds shape = shapeBox(model.groups[g].parts[p].mesh);
      const glm::vec3 centre = shape.center();
      const glm::vec3 half = shape.size() * 0.5f;
      const glm::mat4& toWorld = parts[g][p].world;
      Bounds box;
      for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local =
            centre + glm::vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                               corner & 4 ? half.z : -half.z);
        const glm::vec3 world(toWorld * glm::vec4(local, 1.0f));
        // The first corner sets both ends, so the result does not depend on how Bounds is
        // initialised.
        box.min = corner == 0 ? world : glm::min(box.min, world);
        box.max = corner == 0 ? world : glm::max(box.max, world);
      }
      const glm::vec3 extents = box.extents();
      const glm::vec2 maxOnScreen = screen(box.max);
      const glm::vec2 minOnScreen = screen(box.min);
      // The comparison is with the marker, which already includes its padding. A box from x = 0 to
      // 2 puts the marker at 3, so a later part at the same depth reaching 2.5 does not move it.
      // The y and z of the box's corner come along, since depth affects the screen position.
      if (maxOnScreen.x > screen(right).x) right = box.max + glm::vec3(extents.x, 0.0f, 0.0f);
      if (minOnScreen.x < screen(left).x) left = box.min - glm::vec3(extents.x, 0.0f, 0.0f);
      if (maxOnScreen.y > screen(top).y) top = box.max + glm::vec3(0.0f, extents.y, 0.0f);
      if (minOnScreen.y < screen(bottom).y) bottom = box.min - glm::vec3(0.0f, extents.y, 0.0f);
    }
  }
  // The markers hang under the model root, so their positions pass through its matrix.
  const glm::mat4 frameWorld =
      rootWorld *
      localMatrix(glm::vec3(0.0f), glm::normalize(quatFromEuler(glm::vec3(0.0f))), glm::vec3(1.0f));
  // Going into the frame's space and back leaves the point where it was except for rounding, and
  // that rounding is what the result has to reproduce.
  const auto throughFrame = [&](glm::vec3 world) {
    const glm::vec3 local = intoParent(frameWorld, world);
    return glm::vec3((frameWorld * localMatrix(local, identity, glm::vec3(1.0f)))[3]);
  };
  // The order is right, left, top, bottom; the values carry no labels, so it must not change.
  level.boundaries =
      formatBoundaries({throughFrame(right), throughFrame(left), throughFrame(top), throughFrame(bottom)});
  level.pos = formatTriple(rootLocal);
  level.rot = formatTriple(eulerFromQuat(rootRotation));
  level.sca = formatTriple(model.scale);
  // Written in palette order, because each child's `col` is an index into this list.
  for (const glm::vec4& colour : palette) level.col.push_back(formatColour(colour));
  return level;
}

}  // namespace bloc
