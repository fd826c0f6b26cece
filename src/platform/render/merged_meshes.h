#pragma once
// Draws the still mesh renderers under its object as a few merged meshes: one mesh per
// (material, layer), in the object's own space, with the faces where parts touch left out
// (HiddenFaces). A big still model then costs what its visible surface costs, one draw per
// material, instead of one instance per part and every inside face.
//
// "Still" is checked, not promised: once a frame, before drawing, the renderer has it compare
// what it merged with the scene. If any merged part or any object between it and this one
// moved, turned, scaled, was reparented, hidden, disabled, destroyed or given another mesh,
// material or colour, the merged meshes are dropped at once and every part draws alone again,
// as it would without this component. When nothing under the object has changed for
// `settleFrames` drawn frames, the meshes are merged again. Moving the object itself (turning
// the whole model) keeps them.
//
// Only opaque renderers without a clip rectangle merge; the others, and renderers that join
// later, draw alone until the next merge. Disabling the component draws every part alone.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/hidden_faces.h"
#include "platform/render/live_slot.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace bloc {

class MeshRenderer;
class SceneObject;

class MergedMeshes final : public Component {
 public:
  MergedMeshes() = default;
  MergedMeshes(const MergedMeshes& other) : Component(other), settleFrames(other.settleFrames) {}

  int settleFrames = 10;

  struct Piece {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    int layer = 0;
  };
  // What draws, at this object's transform, in place of the merged renderers; empty while
  // they draw alone.
  const std::vector<Piece>& pieces() const { return pieces_; }
  bool isMerged() const { return merged_; }
  // Renderers drawn through the pieces, and triangles of theirs left out as hidden.
  std::size_t mergedRenderers() const { return merged_ ? record_.parts.size() : 0; }
  std::size_t hiddenTriangles() const { return hiddenTriangles_; }

  // The renderer's step before it draws a frame: drops what changed, merges what settled.
  void prepare();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class MeshRenderer;

  struct Node {
    Ref<SceneObject> object;
    const SceneObject* parent = nullptr;
    std::size_t parentNode = SIZE_MAX;  // SIZE_MAX: this component's object
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::size_t children = 0;
    bool operator==(const Node&) const = default;
  };
  struct Part {
    Ref<MeshRenderer> renderer;
    std::size_t node = SIZE_MAX;
    const Mesh* mesh = nullptr;
    std::uint64_t meshVersion = 0;
    const Material* material = nullptr;
    glm::vec4 color{1.0f};
    int layer = 0;
    bool operator==(const Part&) const = default;
  };
  struct Record {
    std::vector<Node> nodes;
    std::vector<Part> parts;
    std::size_t rootChildren = 0;
    bool operator==(const Record&) const = default;
  };

  // A merged renderer stopped drawing.
  void forget(MeshRenderer& renderer);
  Record take() const;
  bool walk(const SceneObject& object, std::size_t node, Record& into) const;
  bool eligible(const MeshRenderer& renderer) const;
  bool unchanged() const;
  void merge();
  void drop();

  Record record_;
  std::uint64_t additions_ = 0;
  bool stale_ = true;
  bool merged_ = false;
  int quietFrames_ = 0;
  std::size_t hiddenTriangles_ = 0;
  std::vector<Piece> pieces_;
  HiddenFaces hidden_;
  LiveSlot slot_;
};

}  // namespace bloc
