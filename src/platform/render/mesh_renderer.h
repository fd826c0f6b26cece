#pragma once
// Draws a mesh with a material at its object's transform. Renderers of the same mesh,
// material, sorting order and clip rectangle are drawn together, in one instanced draw per
// camera.

#include <memory>
#include <optional>

#include "platform/core/component.h"
#include "platform/render/live_slot.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/rect.h"

namespace bloc {

class MergedMeshes;

class MeshRenderer final : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> sharedMaterial)
      : mesh(std::move(mesh)), sharedMaterial(std::move(sharedMaterial)) {}
  // A copy draws with the same material, but it is not the copy's own: material() on the copy
  // makes another one.
  MeshRenderer(const MeshRenderer& other)
      : Component(other),
        mesh(other.mesh),
        sharedMaterial(other.sharedMaterial),
        sortingOrder(other.sortingOrder),
        clipRect(other.clipRect) {}

  std::shared_ptr<Mesh> mesh;
  // The material this renderer draws with, possibly shared with many others (a palette):
  // changing it changes all of them.
  std::shared_ptr<Material> sharedMaterial;
  // Blended renderers draw in this order, lowest first; only among equal orders does the
  // farthest go first. Opaque ones ignore it.
  int sortingOrder = 0;
  // Draws only inside this rectangle of the camera's target (pixels from its bottom-left
  // corner); none draws everywhere.
  std::optional<RectInt> clipRect;

  // This renderer's own material. The first call (and the first after sharedMaterial was
  // replaced) copies the shared material and draws with the copy from then on, so changing it
  // changes this renderer only.
  Material& material();

  // Drawn this frame as part of a MergedMeshes' mesh, not on its own.
  bool merged() const { return mergedBy_ != nullptr; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class MergedMeshes;

  std::shared_ptr<Material> own_;
  LiveSlot slot_;
  MergedMeshes* mergedBy_ = nullptr;
};

}  // namespace bloc
