/*
 * Holds the camera on an orbit around a target. Init takes the starting distance, angles and
 * rotation; after that lateUpdate turns input or idle time into xDeg, yDeg and desiredDistance,
 * and the actual rotation and distance ease toward them. The position is worked out last, by
 * stepping back from the target along the new rotation, so the rotation has to be settled before
 * it.
 */
#include "camera/camera_rotate.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"

namespace bloc {
namespace {

// Unsigned angle in degrees between two directions, 0 to 180.
float angleBetween(glm::vec3 a, glm::vec3 b) {
  const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (lengths < 1e-15f) return 0.0f;
  // Rounding can push the quotient just past 1, where acos would give NaN; the clamp prevents
  // that.
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

// Normalised linear interpolation along the shorter way round.
glm::quat nlerp(const glm::quat& from, glm::quat to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // q and -q are the same rotation, so flipping the sign picks the shorter arc without changing
  // where it ends.
  if (glm::dot(from, to) < 0.0f) to = -to;
  return glm::normalize(from * (1.0f - t) + to * t);
}

}  // namespace

void CameraRotate::start() {
  started_ = true;
  Init();
}

// Before its first frame the orbit waits for start, so a target set right after the component
// was added is the one it orbits, and no stand-in target is left behind.
void CameraRotate::onEnable() {
  if (started_) Init();
}

void CameraRotate::Init() {
  Transform& camera = transform();
  if (!targetObject) {
    SceneObject& target = engine().createObject("Cam Target");
    target.transform().setPosition(camera.position() + camera.forward() * averageDistance);
    targetObject = &target;
  }
  // Both distances start equal, so no zoom is under way when the orbit begins.
  currentDistance = averageDistance;
  desiredDistance = averageDistance;

  position = camera.position();
  rotation = camera.rotation();
  currentRotation = rotation;
  desiredRotation = rotation;

  xDeg = angleBetween(glm::vec3(1, 0, 0), camera.right());
  yDeg = angleBetween(glm::vec3(0, 1, 0), camera.up());

  position =
      targetObject->transform().position() - (rotation * glm::vec3(0, 0, 1) * currentDistance + targetOffset);
}

float CameraRotate::ClampAngle(float angle, float min, float max) {
  // Takes off at most one turn: with limits of -80 and 80, 370 becomes 10, but 800 becomes 440 and
  // ends at 80.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return std::clamp(angle, min, max);
}

void CameraRotate::turnToward(float amount) {
  desiredRotation = quatFromEuler(glm::vec3(yDeg, xDeg, 0.0f));
  // Read back from the transform, so the easing starts from the rotation the camera really has.
  currentRotation = transform().rotation();
  rotation = nlerp(currentRotation, desiredRotation, amount);
  transform().setRotation(rotation);
}

void CameraRotate::lateUpdate() {
  if (!targetObject) return;
  const float yMin = static_cast<float>(yMinLimit);
  const float yMax = static_cast<float>(yMaxLimit);

  // While this drag lasts, the angles and the idle timer stand still. At distance 5 a mouse
  // movement of 1 changes the desired distance by 0.5 with the default speed.
  if (Input::getMouseButton(kMouseMiddle) && Input::getKey(Key::LeftAlt) && Input::getKey(Key::LeftControl)) {
    desiredDistance -= Input::getAxis("Mouse Y") * kStep * static_cast<float>(zoomSpeed) * 0.125f *
                       std::abs(desiredDistance);
  } else if (Input::getMouseButton(kMouseLeft)) {
    xDeg += Input::getAxis("Mouse X") * xSpeed * kStep;
    yDeg -= Input::getAxis("Mouse Y") * ySpeed * kStep;
    yDeg = ClampAngle(yDeg, yMin, yMax);
    turnToward(kStep * zoomDampening);
    idleTimer = 0.0f;
    idleSmooth = 0.0f;
  } else {
    idleTimer += kStep;
    if (idleTimer > rotateOnOff && rotateOnOff > 0.0f) {
      // Adding kStep gets the growth off zero: the first idle step gives 0.0001, later ones add
      // about half a percent each. At the cap of 1 and the default xSpeed the camera circles 0.2
      // degrees per frame.
      idleSmooth = std::clamp(idleSmooth + (idleSmooth + kStep) * 0.005f, 0.0f, 1.0f);
      xDeg += idleSmooth * xSpeed * 0.001f;
    }
    yDeg = ClampAngle(yDeg, yMin, yMax);
    turnToward(2.0f * kStep * zoomDampening);
  }

  // Scaled by the distance itself, so the same wheel movement makes finer steps close to the
  // target.
  desiredDistance -=
      Input::getAxis("Mouse ScrollWheel") * kStep * static_cast<float>(zoomSpeed) * std::abs(desiredDistance);
  desiredDistance = std::clamp(desiredDistance, minDistance, maxDistance);
  // Closes a tenth of the gap per frame at the default dampening: from 5 toward 6 the first step
  // reaches 5.1. The clamp to 1 keeps a large dampening from overshooting.
  currentDistance += (desiredDistance - currentDistance) * std::clamp(kStep * zoomDampening, 0.0f, 1.0f);
  position =
      targetObject->transform().position() - (rotation * glm::vec3(0, 0, 1) * currentDistance + targetOffset);
  transform().setPosition(position);
}

}  // namespace bloc
