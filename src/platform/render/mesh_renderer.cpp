/*
 * Enabled renderers sit in one shared live list, which enabling and disabling keep up to date
 * through slot_; disabling also tells the merged mesh holding the renderer.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/internal/live_list.h"
#include "platform/render/merged_meshes.h"

namespace bloc {

LiveList<MeshRenderer, false>& liveMeshRenderers() {
  static LiveList<MeshRenderer, false> list;
  return list;
}

Material& MeshRenderer::material() {
  // Comparing the two pointers is what notices a replaced sharedMaterial; a null one gives a
  // default material.
  if (!own_ || sharedMaterial != own_) {
    own_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    sharedMaterial = own_;
  }
  return *own_;
}

void MeshRenderer::onEnable() { liveMeshRenderers().add(*this, slot_); }

void MeshRenderer::onDisable() {
  liveMeshRenderers().remove(slot_);
  if (mergedBy_) mergedBy_->forget(*this);
}

}  // namespace bloc
