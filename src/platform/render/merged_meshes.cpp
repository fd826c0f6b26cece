/*
 * Keeps a record of the renderers under one object that can merge and, once the scene has matched
 * it for long enough, builds one merged mesh per material and layer. prepare() drives this: it
 * compares the record with the scene, drops and retakes it on a difference, and otherwise counts
 * quiet calls until merge(). While merged, the recorded renderers' mergedBy_ points here, and
 * drop() has to undo that before the record it reads is replaced.
 */
#include "platform/render/merged_meshes.h"

#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <utility>

#include "platform/core/scene_object.h"
#include "platform/render/internal/live_list.h"
#include "platform/render/mesh_merge.h"
#include "platform/render/mesh_renderer.h"

namespace bloc {

LiveList<MergedMeshes, false>& liveMergedMeshes() {
  static LiveList<MergedMeshes, false> list;
  return list;
}

void MergedMeshes::onEnable() {
  liveMergedMeshes().add(*this, slot_);
  stale_ = true;
}

void MergedMeshes::onDisable() {
  liveMergedMeshes().remove(slot_);
  drop();
  record_ = {};
  stale_ = true;
}

// Leaves the pieces in place; the stale mark makes the next prepare() drop them and release the
// other renderers.
void MergedMeshes::forget(MeshRenderer& renderer) {
  renderer.mergedBy_ = nullptr;
  stale_ = true;
}

// A renderer already merged here still counts, so that a walk taken while merged can equal the
// record; one held by another MergedMeshes is left to it.
bool MergedMeshes::eligible(const MeshRenderer& renderer) const {
  return renderer.enabled() && renderer.mesh && !renderer.mesh->indices().empty() &&
         renderer.sharedMaterial && !renderer.sharedMaterial->transparent() && !renderer.clipRect &&
         (!renderer.mergedBy_ || renderer.mergedBy_ == this);
}

// Records the active objects under `object` that lead to a renderer that can merge; false if
// there is none.
bool MergedMeshes::walk(const SceneObject& object, std::size_t node, Record& into) const {
  bool found = false;
  for (std::size_t c = 0; c < object.componentCount(); ++c) {
    auto* renderer = dynamic_cast<MeshRenderer*>(object.component(c));
    if (!renderer || !eligible(*renderer)) continue;
    into.parts.push_back({renderer, node, renderer->mesh.get(), renderer->mesh->version(),
                          renderer->sharedMaterial.get(), renderer->sharedMaterial->color, object.layer});
    found = true;
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    SceneObject& child = *object.child(i);
    if (!child.activeSelf()) continue;
    const Transform& t = child.transform();
    const std::size_t at = into.nodes.size();
    const std::size_t parts = into.parts.size();
    // Added before going down, so a parent precedes its children in the list, as merge() needs; a
    // branch that yields no part is cut off again.
    into.nodes.push_back(
        {child, &object, node, t.localPosition(), t.localRotation(), t.localScale(), child.childCount()});
    if (walk(child, at, into)) {
      found = true;
    } else {
      into.nodes.resize(at);
      into.parts.resize(parts);
    }
  }
  return found;
}

MergedMeshes::Record MergedMeshes::take() const {
  Record record;
  record.rootChildren = object().childCount();
  walk(object(), SIZE_MAX, record);
  return record;
}

bool MergedMeshes::unchanged() const {
  if (object().childCount() != record_.rootChildren) return false;
  for (const Node& node : record_.nodes) {
    const SceneObject* o = node.object.get();
    if (!o || !o->activeSelf() || o->parent() != node.parent || o->childCount() != node.children)
      return false;
    const Transform& t = o->transform();
    if (t.localPosition() != node.position || t.localRotation() != node.rotation ||
        t.localScale() != node.scale)
      return false;
  }
  for (const Part& part : record_.parts) {
    const MeshRenderer* r = part.renderer.get();
    // The recorded mesh and material were not null, so once the pointers match, reading the
    // version and colour through them cannot hit a null.
    if (!r || !r->enabled() || r->mesh.get() != part.mesh || r->mesh->version() != part.meshVersion ||
        r->sharedMaterial.get() != part.material || r->sharedMaterial->color != part.color ||
        r->sharedMaterial->transparent() || r->clipRect || r->object().layer != part.layer) {
      return false;
    }
  }
  return true;
}

void MergedMeshes::prepare() {
  bool changed = stale_ || !unchanged();
  // Something was enabled somewhere: it may have joined this object's renderers.
  if (!changed && additions_ != liveMeshRenderers().additions()) changed = !(take() == record_);
  // Stored even when the walk found no difference, so the full walk is not repeated until the next
  // addition.
  additions_ = liveMeshRenderers().additions();
  if (changed) {
    drop();
    record_ = take();
    stale_ = false;
    quietFrames_ = 0;
    return;
  }
  // With settleFrames at 10, the call that sees a change sets the count to 0 and the tenth
  // unchanged call after it merges.
  if (!merged_ && ++quietFrames_ >= settleFrames) merge();
}

void MergedMeshes::merge() {
  // Each recorded object's place in this object's space, parents first as they were recorded.
  std::vector<glm::mat4> toHere(record_.nodes.size());
  for (std::size_t i = 0; i < record_.nodes.size(); ++i) {
    const Node& node = record_.nodes[i];
    const glm::mat4 local = glm::scale(
        glm::translate(glm::mat4(1.0f), node.position) * glm::mat4_cast(node.rotation), node.scale);
    // With a parent at (0, 2, 0) scaled by 2 and a child at (1, 0, 0), the child's origin lands at
    // (2, 2, 0).
    toHere[i] = node.parentNode == SIZE_MAX ? local : toHere[node.parentNode] * local;
  }
  const auto placeOf = [&](const Part& part) {
    return part.node == SIZE_MAX ? glm::mat4(1.0f) : toHere[part.node];
  };
  std::vector<PlacedMesh> placed;
  placed.reserve(record_.parts.size());
  for (const Part& part : record_.parts) placed.push_back({part.mesh, placeOf(part)});
  // Searched over all parts together, before they are split by material; hidden[i] belongs to
  // record_.parts[i].
  const std::vector<std::vector<bool>> hidden = hidden_.find(placed);

  std::map<std::pair<const Material*, int>, std::vector<std::size_t>> byLook;
  for (std::size_t i = 0; i < record_.parts.size(); ++i) {
    byLook[{record_.parts[i].material, record_.parts[i].layer}].push_back(i);
  }
  hiddenTriangles_ = 0;
  for (const std::vector<bool>& flags : hidden) {
    for (bool flag : flags) hiddenTriangles_ += flag ? 1 : 0;
  }
  pieces_.clear();
  std::vector<MergePart> sources;
  for (const auto& [look, members] : byLook) {
    sources.clear();
    for (std::size_t i : members) sources.push_back({record_.parts[i].mesh, placed[i].toSpace, &hidden[i]});
    // The group shares one material, so the first renderer's shared_ptr serves the piece. The
    // reference is live because prepare() merges only right after unchanged() passed.
    const MeshRenderer& first = *record_.parts[members.front()].renderer;
    pieces_.push_back(
        {mergeMeshes(sources, "Merged " + first.sharedMaterial->name), first.sharedMaterial, look.second});
  }
  for (const Part& part : record_.parts) part.renderer->mergedBy_ = this;
  merged_ = true;
}

void MergedMeshes::drop() {
  if (!merged_) return;
  for (const Part& part : record_.parts) {
    // A renderer may be gone or already forgotten, so only those still pointing here are released.
    if (MeshRenderer* r = part.renderer.get(); r && r->mergedBy_ == this) r->mergedBy_ = nullptr;
  }
  pieces_.clear();
  hiddenTriangles_ = 0;
  merged_ = false;
}

}  // namespace bloc
