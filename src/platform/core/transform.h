#pragma once
// Position, rotation and scale of a scene object, in world and parent-relative terms.
//
// World space is left-handed with y up; the camera looks along +z. Euler angles are degrees,
// applied about z, then x, then y. World matrices are cached and recomputed only after this
// transform or one of its ancestors moved.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace bloc {

class SceneObject;

enum class Space { Self, World };

glm::quat quatFromEuler(glm::vec3 degrees);
// Degrees in [0, 360), the same decomposition the setters use.
glm::vec3 eulerFromQuat(const glm::quat& rotation);

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  glm::vec3 localScale() const { return localScale_; }
  void setLocalPosition(glm::vec3 position);
  void setLocalRotation(glm::quat rotation);
  void setLocalEulerAngles(glm::vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }
  void setLocalScale(glm::vec3 scale);
  void setLocal(glm::vec3 position, glm::quat rotation, glm::vec3 scale);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  // World scale as far as a scale can describe it (exact without skew).
  glm::vec3 lossyScale() const;
  void setPosition(glm::vec3 position);
  void setRotation(glm::quat rotation);
  void setEulerAngles(glm::vec3 degrees) { setRotation(quatFromEuler(degrees)); }

  const glm::mat4& localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 transformPoint(glm::vec3 local) const;
  glm::vec3 inverseTransformPoint(glm::vec3 world) const;
  glm::vec3 transformDirection(glm::vec3 local) const;

  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

  void translate(glm::vec3 offset, Space space = Space::Self);
  void rotate(glm::vec3 degrees, Space space = Space::Self);
  void rotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
  // Turns +z toward the target, keeping `worldUp` as up as far as possible.
  void lookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

 private:
  friend class SceneObject;
  void markMoved();
  const Transform* parentTransform() const;

  SceneObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 world_{1.0f};
  // Invariant: a transform that is stale has only stale descendants, so marking can stop early.
  mutable bool stale_ = true;
};

}  // namespace bloc
