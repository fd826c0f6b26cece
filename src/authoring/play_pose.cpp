/*
 * Turns a model's parts to face the play camera, shrinks or enlarges them to a playable size and
 * places the root in front of the camera. poseForPlay first turns every part while gathering the
 * box around them all, then centres and scales the parts by that box. playDistance turns the
 * scaled half size into the root's distance.
 */
#include "authoring/play_pose.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <limits>

#include "authoring/play_view.h"
#include "platform/core/transform.h"

namespace bloc {
namespace {

// How much of the screen's height and width the model may take, between the play screen's bars.
constexpr float kHeightFilled = 0.66f;
constexpr float kWidthFilled = 0.86f;

}  // namespace

// For a half size of 1 on each axis, tall and deep are both about 1.30. Height then asks for a
// distance of about 2.72 and width for 2.85, so width decides and the result is about 4.15.
float playDistance(glm::vec3 halfSize) {
  // Leaning, the model's depth adds to its height on screen; its nearest side stays that far
  // in front of its centre.
  const float tilt = glm::radians(kPlayTilt);
  const float tall = halfSize.y * std::cos(tilt) + halfSize.z * std::abs(std::sin(tilt));
  const float deep = halfSize.z * std::cos(tilt) + halfSize.y * std::abs(std::sin(tilt));
  const float tanHalfHeight = std::tan(glm::radians(play_view::kFieldOfView) * 0.5f);
  const float tanHalfWidth = tanHalfHeight * static_cast<float>(play_view::kScreenWidth) /
                             static_cast<float>(play_view::kScreenHeight);
  return deep + std::max(tall / (tanHalfHeight * kHeightFilled), halfSize.x / (tanHalfWidth * kWidthFilled));
}

void poseForPlay(AuthoringModel& model, const Bounds& shapeBox) {
  const glm::quat yaw = quatFromEuler({0.0f, kPlayYaw, 0.0f});
  glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  float largestReach = 0.0f;
  for (AuthoringGroup& group : model.groups) {
    for (AuthoringPart& part : group.parts) {
      const glm::vec3 half = part.scale * shapeBox.size() * 0.5f;
      // Uses the part's unturned position, so it must come before the next line overwrites it.
      const glm::vec3 centre = yaw * (part.position + shapeBox.center() * part.scale);
      part.position = yaw * part.position;
      // Adding to the y angle equals turning the part only because the parts arrive unturned.
      part.rotation.y += kPlayYaw;
      // Each bit of corner picks the sign on one axis: corner 5 is +x, -y, +z.
      for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 offset{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                               corner & 4 ? half.z : -half.z};
        low = glm::min(low, centre + yaw * offset);
        high = glm::max(high, centre + yaw * offset);
      }
      largestReach = std::max(largestReach, glm::length(half));
    }
  }
  // With no parts, or only parts of no size, there is nothing to fit and the divisions below would
  // have a zero divisor.
  if (largestReach <= 0.0f) return;

  const glm::vec3 middle = (low + high) * 0.5f;
  const glm::vec3 unscaledHalf = (high - low) * 0.5f;
  const float largestHalf = std::max({unscaledHalf.x, unscaledHalf.y, unscaledHalf.z});
  // The stricter limit wins. A single unit cube has a turned half width of about 0.68 and a reach
  // of about 0.87, so the limits are 1.46 and 0.92 and the scale is 0.92.
  const float scale = std::min(kPlayHalfSize / largestHalf, kPlaySnapReach / largestReach);
  for (AuthoringGroup& group : model.groups) {
    for (AuthoringPart& part : group.parts) {
      part.position = (part.position - middle) * scale;
      part.scale *= scale;
    }
  }

  model.position = play_view::kCameraPosition + glm::vec3(0.0f, 0.0f, playDistance(unscaledHalf * scale));
  model.rotation = {kPlayTilt, 0.0f, 0.0f};
  model.scale = glm::vec3(1.0f);
}

}  // namespace bloc
