#pragma once
// A box around an object, in the object's own space, for measuring where the object reaches in
// the world. When it wakes it fits the mesh of the object's MeshRenderer, unless its box was set
// before (a copy keeps the box of its original).

#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace bloc {

class Mesh;

// A world-space axis-aligned box.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  // Half the size.
  glm::vec3 extents() const { return (max - min) * 0.5f; }
};

// The box around a mesh's vertices in its own space; empty at the origin for a mesh without any.
Bounds meshBounds(const Mesh& mesh);

class BoxCollider final : public Component {
 public:
  BoxCollider() = default;
  BoxCollider(glm::vec3 center, glm::vec3 size) : center_(center), size_(size), fitted_(true) {}

  glm::vec3 center() const { return center_; }
  glm::vec3 size() const { return size_; }
  void setCenter(glm::vec3 center);
  void setSize(glm::vec3 size);
  // The box of the object's MeshRenderer mesh; a unit box when the object has none.
  void fitToMesh();

  // The smallest world axis-aligned box holding the object's box as the transform places it.
  Bounds bounds() const;

 protected:
  void awake() override;

 private:
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
  bool fitted_ = false;
};

}  // namespace bloc
