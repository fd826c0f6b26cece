#pragma once
// A view of the scene from its object's transform: left-handed, y up, looking along the
// object's +z. Cameras draw in order of `depth` (lowest first) into the screen or into their
// target, and draw only objects whose layer is in their culling mask.
//
// Screen points are pixels from the bottom-left corner of the camera's target (the screen when
// it has none); their z is the distance in front of the camera along its view direction.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>

#include "platform/core/component.h"
#include "platform/render/live_slot.h"
#include "platform/render/ray.h"
#include "platform/render/render_target.h"

namespace bloc {

enum class CameraClear {
  SolidColor,  // colour and depth: the camera's background colour behind everything
  Depth,       // depth only: draws over what cameras of lower depth drew (UI, overlays)
};

class Camera final : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  CameraClear clearFlags = CameraClear::SolidColor;
  std::uint32_t cullingMask = 0xffffffffu;  // bit n draws objects of layer n
  float depth = 0.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  std::shared_ptr<RenderTarget> targetTexture;

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main();

  // Size of what the camera draws into.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  glm::mat4 worldToCameraMatrix() const;
  // To GL clip space: depth -1 at the near plane, +1 at the far plane.
  glm::mat4 projectionMatrix() const;

  // A view that is not the object's pose, such as a mirror's, until reset. It may mirror the
  // world: the renderer then turns the faces round so the front faces still show.
  void setWorldToCameraMatrix(const glm::mat4& worldToCamera) { view_ = worldToCamera; }
  void resetWorldToCameraMatrix() { view_.reset(); }
  // A projection of the caller's (another camera's, an oblique one) until reset.
  void setProjectionMatrix(const glm::mat4& projection) { projection_ = projection; }
  void resetProjectionMatrix() { projection_.reset(); }
  // This camera's projection with its near plane moved onto `plane`, given in camera space as
  // (normal, w) with the normal toward what stays visible: what a mirror's camera needs so that
  // nothing between it and the mirror shows. The far plane tilts to match; depth stays -1..1.
  glm::mat4 calculateObliqueMatrix(glm::vec4 plane) const;

  // Draws this camera into its target texture right now, for components that the renderer
  // asks before it draws an object (see RenderWatcher): the camera may be disabled, so that it
  // draws only when asked. False, drawing nothing, outside the renderer's drawing of a frame of
  // this camera's engine or without a target texture.
  bool render() const;
  glm::vec3 worldToScreenPoint(glm::vec3 world) const;
  glm::vec3 screenToWorldPoint(glm::vec3 screen) const;
  // From the near plane through the screen point (its z is ignored), away from the camera.
  Ray screenPointToRay(glm::vec3 screen) const;

  bool sees(std::int32_t layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  // Camera space to world space: the object's position and rotation, without its scale.
  glm::mat4 cameraToWorldMatrix() const;

  LiveSlot slot_;
  std::optional<glm::mat4> view_;
  std::optional<glm::mat4> projection_;
};

}  // namespace bloc
