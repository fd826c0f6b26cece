/*
 * Both accessors work on the renderer cached in awake and choose the material by
 * useSharedMaterial; without a renderer, reads answer white and writes are dropped.
 */
#include "camera/render_color.h"

#include "platform/core/scene_object.h"
#include "platform/render/mesh_renderer.h"

namespace bloc {

void RenderColor::awake() { _renderer = getComponent<MeshRenderer>(); }

glm::vec4 RenderColor::color() const {
  if (!_renderer) return kNoColour;
  // A missing shared material reads as white.
  if (useSharedMaterial) return _renderer->sharedMaterial ? _renderer->sharedMaterial->color : kNoColour;
  return _renderer->material().color;
}

void RenderColor::setColor(glm::vec4 value) {
  if (!_renderer) return;
  if (useSharedMaterial && _renderer->sharedMaterial) {
    _renderer->sharedMaterial->color = value;
    return;
  }
  _renderer->material().color = value;
}

}  // namespace bloc
