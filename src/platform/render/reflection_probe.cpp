/*
 * Renders the surroundings with six cameras that are children of the probe, created when the faces
 * are first drawn and reused afterwards. A request only sets pending_; the next
 * onWillRenderFrame() does the drawing, copying the probe's current settings to each camera first.
 * face() hands out the cameras' own target textures.
 */
#include "platform/render/reflection_probe.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"

namespace bloc {
namespace {

// Where each face looks, and which way is up in it.
constexpr std::array<glm::vec3, 6> kForward{glm::vec3(1, 0, 0),  glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                            glm::vec3(0, -1, 0), glm::vec3(0, 0, 1),  glm::vec3(0, 0, -1)};
// The up direction must not be parallel to the view, or the rotation would be undefined, so the
// two vertical faces use the z axis.
constexpr std::array<glm::vec3, 6> kUp{glm::vec3(0, 1, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, -1),
                                       glm::vec3(0, 0, 1), glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)};

}  // namespace

std::shared_ptr<RenderTarget> ReflectionProbe::face(int index) const {
  if (index < 0 || index >= 6 || !faces_[static_cast<std::size_t>(index)]) return nullptr;
  return faces_[static_cast<std::size_t>(index)]->targetTexture;
}

void ReflectionProbe::onWillRenderFrame() {
  if (!pending_) return;
  // Cleared before drawing, so a request made while the faces are drawn counts for the next frame.
  pending_ = false;
  const int side = std::max(resolution, 1);
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    if (!faces_[i]) {
      SceneObject& holder = object().createChild("Probe Face " + std::to_string(i));
      Camera& camera = holder.addComponent<Camera>();
      // Drawn only from here, never among the frame's cameras.
      camera.setEnabled(false);
      // Six square views of 90 degrees meet at their edges and cover every direction once.
      camera.fieldOfView = 90.0f;
      camera.nearClipPlane = 0.1f;
      faces_[i] = camera;
    }
    Camera& camera = *faces_[i];
    camera.cullingMask = cullingMask;
    camera.backgroundColor = backgroundColor;
    if (!camera.targetTexture) camera.targetTexture = std::make_shared<RenderTarget>(side, side);
    // Does nothing when the size is unchanged; otherwise the texture follows a changed resolution.
    camera.targetTexture->resize(side, side);
    // Faces look along the world's axes whatever the probe's own turn.
    camera.transform().setRotation(glm::quatLookAtLH(kForward[i], kUp[i]));
    camera.render();
  }
  ++renders_;
}

}  // namespace bloc
