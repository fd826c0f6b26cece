#pragma once
// One camera's draw list: everything it sees, grouped by (mesh, material, sorting order, clip
// rectangle) so that each group is one instanced draw. Mirrored instances (negative scale) form
// their own groups because their triangles wind the other way round.

#include <cstddef>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/rect.h"

namespace bloc {

// What the instance buffer holds per instance; the shaders read it as attributes.
struct InstanceData {
  glm::mat4 model;
  glm::mat3 normal;
};
static_assert(sizeof(InstanceData) == 25 * sizeof(float), "instance attributes are tightly packed floats");

struct Batch {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  bool mirrored = false;
  int order = 0;
  std::optional<RectInt> clip;
  std::vector<glm::mat4> models;
  std::size_t first = 0;  // into BatchList::instances()
  float depth = 0.0f;     // mean distance along the view direction
};

class BatchList {
 public:
  void clear();
  void add(const Mesh& mesh, const Material& material, const glm::mat4& model, int order = 0,
           const std::optional<RectInt>& clip = std::nullopt);
  // Puts opaque batches first, then transparent ones by sorting order and, within one order,
  // from the farthest to the nearest (their instances back to front too), and fills the
  // instance data in that order.
  void order(glm::vec3 eye, glm::vec3 forward);

  const std::vector<Batch*>& ordered() const { return ordered_; }
  const std::vector<InstanceData>& instances() const { return instances_; }

 private:
  struct Key {
    const Mesh* mesh;
    const Material* material;
    bool mirrored;
    int order;
    std::optional<RectInt> clip;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };

  // Batches are kept between frames so their vectors keep their capacity.
  std::vector<std::unique_ptr<Batch>> pool_;
  std::size_t used_ = 0;
  std::unordered_map<Key, Batch*, KeyHash> byKey_;
  Batch* last_ = nullptr;  // neighbours in the scene tend to share a batch
  std::vector<Batch*> ordered_;
  std::vector<InstanceData> instances_;
  std::vector<std::pair<float, std::size_t>> sortKeys_;
  std::vector<glm::mat4> sortedModels_;
};

}  // namespace bloc
