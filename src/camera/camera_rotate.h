#pragma once
// An orbit camera: the primary pointer turns the camera around a target, the wheel (and a
// middle-button drag with Left Alt and Left Control held) moves it closer or farther, and when
// left alone it starts to circle the target by itself, slowly speeding up.
//
// Every motion uses a fixed step per frame instead of the frame time, so its speeds are per
// frame.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bloc {

class SceneObject;

class CameraRotate final : public Component {
 public:
  static constexpr float kStep = 0.02f;

  Ref<SceneObject> targetObject;  // created at start if missing
  glm::vec3 targetOffset{0.0f};
  float averageDistance = 5.0f;
  float maxDistance = 20.0f;
  float minDistance = 0.6f;
  float xSpeed = 200.0f;
  float ySpeed = 200.0f;
  int32_t yMinLimit = -80;
  int32_t yMaxLimit = 80;
  int32_t zoomSpeed = 40;
  float zoomDampening = 5.0f;
  // Idle time, in fixed steps, before the automatic orbit starts; 0 or less switches it off.
  float rotateOnOff = 1.0f;
  float xDeg = 0.0f;
  float yDeg = 0.0f;
  float currentDistance = 0.0f;
  float desiredDistance = 0.0f;
  glm::quat currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat desiredRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 position{0.0f};
  float idleTimer = 0.0f;
  float idleSmooth = 0.0f;

  // Restarts the orbit from the camera's current pose.
  void Init();
  // Brings an angle that went once around back into range, then clamps it to [min, max].
  static float ClampAngle(float angle, float min, float max);

 protected:
  void start() override;
  void onEnable() override;
  void lateUpdate() override;

 private:
  // Eases the camera toward the rotation that xDeg and yDeg describe, by `amount`.
  void turnToward(float amount);

  bool started_ = false;
};

}  // namespace bloc
