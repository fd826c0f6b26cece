/*
 * Derives a camera's view and projection matrices and uses them to carry points between the world
 * and the screen. A view or projection matrix set by the caller replaces the one worked out from
 * the transform and the lens fields. Enabling puts the camera on a shared live list and disabling
 * takes it off, and main() searches that list, so a disabled camera is not found there.
 */
#include "platform/render/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.h"
#include "platform/input/screen.h"
#include "platform/render/internal/live_list.h"
#include "platform/render/renderer.h"

namespace bloc {

LiveList<Camera, true>& liveCameras() {
  static LiveList<Camera, true> list;
  return list;
}

Camera* Camera::main() {
  for (Camera* camera : liveCameras().items()) {
    if (camera->object().tag == "MainCamera") return camera;
  }
  return nullptr;
}

bool Camera::render() const { return Renderer::renderNow(*this); }

void Camera::onEnable() { liveCameras().add(*this, slot_); }

void Camera::onDisable() { liveCameras().remove(slot_); }

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }

int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

float Camera::aspect() const {
  const int height = pixelHeight();
  // A target without height gives 1, which keeps the division and the projection built on it
  // finite.
  return height > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(height) : 1.0f;
}

glm::mat4 Camera::cameraToWorldMatrix() const {
  if (view_) return glm::inverse(*view_);
  return glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
}

glm::mat4 Camera::worldToCameraMatrix() const { return view_ ? *view_ : glm::inverse(cameraToWorldMatrix()); }

glm::mat4 Camera::projectionMatrix() const {
  if (projection_) return *projection_;
  if (orthographic) {
    const float halfWidth = orthographicSize * aspect();
    return glm::orthoLH_NO(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane,
                           farClipPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::mat4 Camera::calculateObliqueMatrix(glm::vec4 plane) const {
  glm::mat4 m = projectionMatrix();
  const glm::mat4 clipToCamera = glm::inverse(m);
  // The corner of the view volume farthest on the plane's visible side, in clip space, taken
  // back into camera space: the tilted far plane must still take it in.
  const glm::vec4 clipPlane = glm::transpose(clipToCamera) * plane;
  const glm::vec4 corner = clipToCamera * glm::vec4(clipPlane.x < 0.0f ? -1.0f : 1.0f,
                                                    clipPlane.y < 0.0f ? -1.0f : 1.0f, 1.0f, 1.0f);
  // GLM indexes columns first, so the fourth row is gathered from the last element of each column.
  const glm::vec4 fourth{m[0][3], m[1][3], m[2][3], m[3][3]};
  const float along = glm::dot(plane, corner);
  // With the corner on the plane itself the scale below would divide by almost zero, so the
  // projection is returned unchanged.
  if (std::abs(along) < 1e-12f) return m;
  // Rows 3 and 4 add up to the near plane (z = -w) and differ by the far plane (z = w).
  const glm::vec4 third = plane * (2.0f * glm::dot(fourth, corner) / along) - fourth;
  for (int column = 0; column < 4; ++column) m[column][2] = third[column];
  return m;
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
  const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projectionMatrix() * view;
  // Behind a perspective camera w is negative; the division still gives the mirrored point,
  // as callers of this kind of function expect.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const glm::vec2 ndc = glm::vec2(clip) / w;
  // z is the distance in camera space, not the clip depth, because screenToWorldPoint() takes its
  // z in that form.
  return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(pixelWidth()),
          (ndc.y * 0.5f + 0.5f) * static_cast<float>(pixelHeight()), view.z};
}

glm::vec3 Camera::screenToWorldPoint(glm::vec3 screen) const {
  const float width = static_cast<float>(pixelWidth());
  const float height = static_cast<float>(pixelHeight());
  const glm::vec2 ndc(width > 0 ? screen.x / width * 2.0f - 1.0f : 0.0f,
                      height > 0 ? screen.y / height * 2.0f - 1.0f : 0.0f);
  // Half the view's height at the point's depth: with a 90 degree field of view and z = 2 it is 2
  // * tan(45) = 2. An orthographic view is equally high at every depth.
  const float halfHeight =
      orthographic ? orthographicSize : screen.z * std::tan(glm::radians(fieldOfView) * 0.5f);
  const glm::vec3 view(ndc.x * halfHeight * aspect(), ndc.y * halfHeight, screen.z);
  return glm::vec3(cameraToWorldMatrix() * glm::vec4(view, 1.0f));
}

Ray Camera::screenPointToRay(glm::vec3 screen) const {
  const glm::vec3 nearPoint = screenToWorldPoint({screen.x, screen.y, nearClipPlane});
  // Taking a second point one unit deeper gives the direction for both kinds of projection:
  // parallel rays when orthographic, spreading ones in perspective.
  const glm::vec3 fartherPoint = screenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
  return {nearPoint, glm::normalize(fartherPoint - nearPoint)};
}

}  // namespace bloc
