/*
 * Groups added instances into batches that one instanced draw each can cover, then lays their
 * matrices out in draw order. add() files a model matrix under the batch for its key, order()
 * sorts and fills the flat instance array, and clear() empties the list for reuse. Call order()
 * after the last add(), since instances() and each batch's `first` are only brought up to date
 * there. The pool holds batches by pointer, so the map and the sorted list stay valid while it
 * grows.
 */
#include "platform/render/internal/batches.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/matrix.hpp>

namespace bloc {

std::size_t BatchList::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<const void*>()(k.mesh);
  const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::hash<const void*>()(k.material));
  mix(static_cast<std::size_t>(k.mirrored));
  mix(std::hash<int>()(k.order));
  if (k.clip) {
    for (int v : {k.clip->x, k.clip->y, k.clip->width, k.clip->height}) mix(std::hash<int>()(v));
  }
  return h;
}

void BatchList::clear() {
  for (std::size_t i = 0; i < used_; ++i) pool_[i]->models.clear();
  used_ = 0;
  byKey_.clear();
  last_ = nullptr;
  ordered_.clear();
  instances_.clear();
}

void BatchList::add(const Mesh& mesh, const Material& material, const glm::mat4& model, int order,
                    const std::optional<RectInt>& clip) {
  // A negative determinant means an odd number of flipped axes: scale (-1, 1, 1) gives -1 and is
  // mirrored, (-1, -1, 1) gives 1 and is not.
  const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
  if (last_ && last_->mesh == &mesh && last_->material == &material && last_->mirrored == mirrored &&
      last_->order == order && last_->clip == clip) {
    last_->models.push_back(model);
    return;
  }
  auto [it, inserted] = byKey_.try_emplace(Key{&mesh, &material, mirrored, order, clip}, nullptr);
  if (inserted) {
    if (used_ == pool_.size()) pool_.push_back(std::make_unique<Batch>());
    Batch* batch = pool_[used_++].get();
    batch->mesh = &mesh;
    batch->material = &material;
    batch->mirrored = mirrored;
    batch->order = order;
    batch->clip = clip;
    it->second = batch;
  }
  last_ = it->second;
  last_->models.push_back(model);
}

void BatchList::order(glm::vec3 eye, glm::vec3 forward) {
  auto depthOf = [&](const glm::mat4& model) { return glm::dot(glm::vec3(model[3]) - eye, forward); };
  ordered_.clear();
  for (std::size_t i = 0; i < used_; ++i) ordered_.push_back(pool_[i].get());
  for (Batch* batch : ordered_) {
    if (!batch->material->transparent()) continue;
    sortKeys_.clear();
    float total = 0.0f;
    for (std::size_t i = 0; i < batch->models.size(); ++i) {
      const float d = depthOf(batch->models[i]);
      total += d;
      sortKeys_.emplace_back(d, i);
    }
    // The division is sound because a batch comes into use only in add(), which always gives it a
    // model.
    batch->depth = total / static_cast<float>(batch->models.size());
    std::sort(sortKeys_.begin(), sortKeys_.end(), std::greater<>());
    sortedModels_.clear();
    for (const auto& key : sortKeys_) sortedModels_.push_back(batch->models[key.second]);
    batch->models.swap(sortedModels_);
  }
  std::stable_partition(ordered_.begin(), ordered_.end(),
                        [](const Batch* b) { return !b->material->transparent(); });
  const auto firstTransparent = std::find_if(ordered_.begin(), ordered_.end(),
                                             [](const Batch* b) { return b->material->transparent(); });
  // Depths 2 and 6 give a batch the mean 4, so it draws before one of the same order at 3, though
  // its nearer instance lies in front.
  std::stable_sort(firstTransparent, ordered_.end(), [](const Batch* a, const Batch* b) {
    return a->order != b->order ? a->order < b->order : a->depth > b->depth;
  });

  std::size_t total = 0;
  for (const Batch* batch : ordered_) total += batch->models.size();
  instances_.resize(total);
  std::size_t at = 0;
  for (Batch* batch : ordered_) {
    // Batches of 3 and 2 instances start at 0 and 3.
    batch->first = at;
    for (const glm::mat4& model : batch->models) {
      // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
      // scales a normal's x by 0.5.
      const glm::mat3 linear(model);
      // A flattened instance has no usable normals; it covers no pixels either.
      const bool flat = std::abs(glm::determinant(linear)) < 1e-20f;
      instances_[at++] = {model, flat ? glm::mat3(0.0f) : glm::inverseTranspose(linear)};
    }
  }
}

}  // namespace bloc
