/*
 * Explodes a model's groups for viewing and restores the model and its holder before editing. On
 * the explode key, update() has takePoses() record each group's present pose as assembled and a
 * pose farther out as final; the ExplodePartManager then works from those parts.
 * assembleForEditing() ends in the same state that update() recognises as rest, so the next
 * explosion reads fresh poses. addAuthorView() wires the components together and lays the mirror
 * floor.
 */
#include "authoring/author_view.h"

#include <algorithm>
#include <cfloat>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <memory>

#include "camera/explode_part.h"
#include "camera/explode_part_manager.h"
#include "camera/mirror_reflection_script.h"
#include "camera/object_shake.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/render/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace bloc {
namespace {

// The world box of every part drawn under `root`.
Bounds worldBox(const SceneObject& root) {
  // Starts inside out, so the first corner sets both ends. With no mesh under `root` it stays that
  // way, and addAuthorView() detects this by min.x being above max.x.
  Bounds box{glm::vec3(FLT_MAX), glm::vec3(-FLT_MAX)};
  for (const MeshRenderer* part : root.getComponentsInChildren<MeshRenderer>()) {
    if (!part->mesh) continue;
    const Bounds local = meshBounds(*part->mesh);
    // Bits 0, 1 and 2 of `corner` choose max over min for x, y and z: corner 5 is max x, min y,
    // max z. All eight are needed because a rotated part can have any of them outermost.
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 at{corner & 1 ? local.max.x : local.min.x, corner & 2 ? local.max.y : local.min.y,
                         corner & 4 ? local.max.z : local.min.z};
      const glm::vec3 world(part->transform().localToWorld() * glm::vec4(at, 1.0f));
      box.min = glm::min(box.min, world);
      box.max = glm::max(box.max, world);
    }
  }
  return box;
}

}  // namespace

void AuthorView::awake() {
  restPosition_ = transform().position();
  restRotation_ = transform().rotation();
}

void AuthorView::update() {
  // Before the assembly's own step sees the key: exploding from rest starts from the model as
  // the tool's commands last left it.
  if (!explode || !Input::getKeyUp(explode->m_key)) return;
  // Only a finished return counts as rest. Taking poses halfway through the movement would record
  // displaced groups as the assembled model.
  const bool atRest =
      explode->m_currentDirection == AnimationDirection::Reverse && explode->m_animationProgress <= 0.0f;
  if (atRest) takePoses();
}

void AuthorView::takePoses() {
  if (!root || !explode) return;
  const std::size_t groups = root->childCount();
  if (groups == 0) return;
  // Centres of the groups in the root's space, from their parts.
  std::vector<glm::vec3> centres;
  glm::vec3 middle(0.0f);
  float size = 0.0f;
  for (std::size_t g = 0; g < groups; ++g) {
    const SceneObject& group = *root->child(g);
    glm::vec3 sum(0.0f);
    for (std::size_t p = 0; p < group.childCount(); ++p) sum += group.child(p)->transform().localPosition();
    // A group without parts counts by its own position, which also avoids a division by zero.
    const glm::vec3 centre = group.transform().localPosition() +
                             (group.childCount() > 0 ? sum / float(group.childCount()) : glm::vec3(0));
    centres.push_back(centre);
    middle += centre;
  }
  middle /= float(groups);
  for (const glm::vec3& c : centres) size = std::max(size, glm::distance(c, middle));
  // Every group moves the same distance. If the farthest centre is 4 from the middle, a spread of
  // 0.45 gives 4 * 0.45 * 2 = 3.6. The lower bound of 1 still gives 0.9 when there is one group
  // and `size` is 0.
  const float reach = std::max(size, 1.0f) * spread * 2.0f;
  for (std::size_t g = 0; g < groups; ++g) {
    SceneObject& group = *root->child(g);
    auto* part = group.getComponent<ExplodePart>();
    // A part from an earlier explosion is reused, so repeated explosions do not pile up components
    // on a group.
    if (!part) part = &group.addComponent<ExplodePart>();
    const Transform& t = group.transform();
    const TransformParams assembled{t.localPosition(), t.localRotation(), t.localScale()};
    glm::vec3 away = centres[g] - middle;
    // A group in the very middle rises instead.
    away = glm::length(away) > 1e-3f ? glm::normalize(away) : glm::vec3(0, 1, 0);
    part->setInitialTransform(assembled);
    part->setFinalTransform({assembled.Position + away * reach, assembled.Rotation, assembled.Scale});
  }
  // Rebuilt from the groups present now, so the manager does not keep entries for groups removed
  // since the last time.
  explode->m_explodeParts.clear();
  for (ExplodePart* part : root->getComponentsInChildren<ExplodePart>(true))
    explode->m_explodeParts.emplace_back(*part);
}

void AuthorView::assembleForEditing() {
  if (explode) {
    // Routines stop first, so a running animation cannot move the groups again after they are put
    // together.
    explode->stopAllRoutines();
    explode->m_animationProgress = 0.0f;
    explode->m_currentDirection = AnimationDirection::Reverse;
    explode->ApplyExplodeOffset(0.0f);
  }
  // The shake ends before the holder's pose is restored, so it has no strength left to displace
  // it.
  if (shake) shake->temp_shake_intensity = 0.0f;
  transform().setPosition(restPosition_);
  transform().setRotation(restRotation_);
}

AuthorView& addAuthorView(Engine& engine, SceneObject& holder, SceneObject& root, Camera& measuring) {
  Engine::BuildScope build(engine);
  AuthorView& view = holder.addComponent<AuthorView>();
  view.root = root;
  view.shake = holder.addComponent<ObjectShake>();
  ExplodePartManager& explode = root.addComponent<ExplodePartManager>();
  explode.m_animationTime = 0.8f;
  explode.m_key = Key::E;
  view.explode = explode;

  // A wide glassy floor just under the model's lowest part.
  const Bounds box = worldBox(root);
  if (box.min.x <= box.max.x) {
    SceneObject& floor = engine.createObject("Mirror Floor");
    floor.layer = MirrorReflectionScript::kMirrorLayer;
    const glm::vec3 size = box.size();
    // For a model 10 by 6 across, this gives 40: the floor is scaled to a height of 0.4 and
    // centred 0.45 below the lowest point. A tiny model still gets a floor scale of 4.
    const float across = std::max({size.x, size.z, 1.0f}) * 4.0f;
    floor.transform().setPosition({box.center().x, box.min.y - 0.05f - 0.01f * across, box.center().z});
    floor.transform().setLocalScale({across, 0.01f * across, across});
    auto glass = std::make_shared<Material>(glm::vec4(0.78f, 0.84f, 0.92f, 1.0f), false);
    glass->renderTextureProperty = "_ReflectionTex";
    glass->screenSpaceTexture = true;
    floor.addComponent<MeshRenderer>(Mesh::cube(), glass);
    floor.addComponent<MirrorReflectionScript>().m_TextureSize = 512;
    // Clears just the mirror layer's bit; what the camera draws on other layers is unchanged.
    measuring.cullingMask &= ~(1u << MirrorReflectionScript::kMirrorLayer);
  }
  return view;
}

}  // namespace bloc
