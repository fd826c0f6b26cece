/*
 * Keeps a centre and a size in the object's own space and turns them into a world box on request.
 * Setting either value or fitting to the mesh marks the box as fitted, which makes a later awake
 * leave it alone. bounds() works from the transform at the time of the call and stores nothing, so
 * a moved object needs no refit.
 */
#include "platform/render/box_collider.h"

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/scene_object.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace bloc {

Bounds meshBounds(const Mesh& mesh) {
  const auto& vertices = mesh.vertices();
  if (vertices.empty()) return {};
  Bounds box{vertices.front(), vertices.front()};
  for (const glm::vec3& v : vertices) {
    box.min = glm::min(box.min, v);
    box.max = glm::max(box.max, v);
  }
  return box;
}

void BoxCollider::setCenter(glm::vec3 center) {
  center_ = center;
  fitted_ = true;
}

void BoxCollider::setSize(glm::vec3 size) {
  size_ = size;
  fitted_ = true;
}

void BoxCollider::fitToMesh() {
  const MeshRenderer* renderer = getComponent<MeshRenderer>();
  if (renderer && renderer->mesh) {
    const Bounds box = meshBounds(*renderer->mesh);
    center_ = box.center();
    size_ = box.size();
  } else {
    center_ = glm::vec3(0.0f);
    size_ = glm::vec3(1.0f);
  }
  fitted_ = true;
}

void BoxCollider::awake() {
  if (!fitted_) fitToMesh();
}

Bounds BoxCollider::bounds() const {
  const glm::mat4& toWorld = object().transform().localToWorld();
  const glm::vec3 half = size_ * 0.5f;
  Bounds box;
  // Bits 0, 1 and 2 of the number choose the sign on x, y and z, so corner 5 is (+, -, +). Under a
  // rotation any corner may be the extreme one.
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 local = center_ + glm::vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                                corner & 4 ? half.z : -half.z);
    const glm::vec3 world(toWorld * glm::vec4(local, 1.0f));
    box.min = corner == 0 ? world : glm::min(box.min, world);
    box.max = corner == 0 ? world : glm::max(box.max, world);
  }
  return box;
}

}  // namespace bloc
