/*
 * Stores a scene object's local position, rotation and scale and derives its world values through
 * the parent chain. Setters write local values and mark the subtree stale; localToWorld rebuilds a
 * stale matrix on demand, ancestors first. World setters convert into the parent's space and then
 * use the local setters, so they mark the subtree too.
 */
#include "platform/core/transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.h"

namespace bloc {
namespace {

// fmod keeps the sign of its input, hence the added turn: -30 becomes 330, while 725 becomes 5.
float wrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // fmod can land on 360 itself after the addition for tiny negative inputs.
  return d >= 360.0f ? 0.0f : d;
}

}  // namespace

// The rightmost factor acts first. eulerFromQuat takes apart exactly this product, so the two must
// change together.
glm::quat quatFromEuler(glm::vec3 degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 eulerFromQuat(const glm::quat& rotation) {
  // The matrix of Ry * Rx * Rz; m[column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // This entry is -sin x. Rounding can push it just past 1, where asin would give NaN. As asin
  // yields only -90 to 90, a turn of 100 about x reads back as (80, 180, 180).
  const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y;
  float z;
  if (std::abs(sinX) < 0.9999995f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: z and y turn about the same axis, so z takes none of it.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

const Transform* Transform::parentTransform() const {
  SceneObject* parent = owner_->parent();
  return parent ? &parent->transform() : nullptr;
}

// Several moves between two matrix reads walk the subtree only once, thanks to the early return.
void Transform::markMoved() {
  if (stale_) return;
  stale_ = true;
  for (std::size_t i = 0; i < owner_->childCount(); ++i) owner_->child(i)->transform().markMoved();
}

void Transform::setLocalPosition(glm::vec3 position) {
  localPosition_ = position;
  markMoved();
}

void Transform::setLocalRotation(glm::quat rotation) {
  // Keeps rounding errors from building up over many turns; the matrix conversion expects unit
  // length.
  localRotation_ = glm::normalize(rotation);
  markMoved();
}

void Transform::setLocalScale(glm::vec3 scale) {
  localScale_ = scale;
  markMoved();
}

void Transform::setLocal(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
  localPosition_ = position;
  localRotation_ = glm::normalize(rotation);
  localScale_ = scale;
  markMoved();
}

const glm::mat4& Transform::localToWorld() const {
  if (stale_) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* parent = parentTransform();
    // Asking the parent first freshens the ancestors before this flag drops, so no fresh transform
    // sits below a stale one, as markMoved requires.
    world_ = parent ? parent->localToWorld() * local : local;
    stale_ = false;
  }
  return world_;
}

// Needs a nonzero scale on each axis throughout the parent chain, or the matrix has no inverse.
// setPosition depends on this through inverseTransformPoint.
glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

glm::quat Transform::rotation() const {
  const Transform* parent = parentTransform();
  return parent ? parent->rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::lossyScale() const {
  // Undo the world rotation, then read the diagonal of what is left.
  const glm::mat3 rs = glm::mat3(localToWorld());
  // Without skew the matrix is rotation times scale, so a negative scale keeps its sign here. Skew
  // also leaves off-diagonal terms, which are dropped.
  const glm::mat3 s = glm::mat3_cast(glm::inverse(rotation())) * rs;
  return {s[0][0], s[1][1], s[2][2]};
}

void Transform::setPosition(glm::vec3 position) {
  const Transform* parent = parentTransform();
  setLocalPosition(parent ? parent->inverseTransformPoint(position) : position);
}

void Transform::setRotation(glm::quat rotation) {
  const Transform* parent = parentTransform();
  setLocalRotation(parent ? glm::inverse(parent->rotation()) * rotation : rotation);
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::transformDirection(glm::vec3 local) const { return rotation() * local; }

// A Self offset follows the object's own axes but ignores scale: turned 90 degrees about y, an
// offset of (0, 0, 2) moves it 2 along world +x.
void Transform::translate(glm::vec3 offset, Space space) {
  setPosition(position() + (space == Space::Self ? transformDirection(offset) : offset));
}

void Transform::rotate(glm::vec3 degrees, Space space) {
  const glm::quat turn = quatFromEuler(degrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    setLocalRotation(localRotation_ * turn);
  } else {
    setRotation(turn * rotation());
  }
}

void Transform::rotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
  if (glm::length(axis) == 0.0f) return;
  const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Position and rotation take the same turn, so the object keeps its side to the point: 90
  // degrees about y around the origin takes (1, 0, 0) to (0, 0, -1).
  setPosition(point + turn * (position() - point));
  setRotation(turn * rotation());
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
  const glm::vec3 direction = target - position();
  // A target at the object's own position gives no direction to normalize, so the rotation stays
  // as it is.
  if (glm::length(direction) < 1e-6f) return;
  setRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

}  // namespace bloc
