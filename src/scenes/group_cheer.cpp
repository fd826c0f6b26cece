/*
 * Watches the play state once a frame and compares the landed parts of the current group with its
 * total. When they match for a group not yet cheered, a copy of the burst template is moved to the
 * middle of that group's meshes and played. The setup function at the end builds the template and
 * the watcher and ties them to the game manager.
 */
#include "scenes/group_cheer.h"

#include <cfloat>
#include <glm/common.hpp>

#include "camera/destroy_particle.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "play/game_manager.h"

namespace bloc {
namespace {

// The middle of what the group draws, in world space; its own place when it draws nothing.
glm::vec3 middleOf(const SceneObject& group) {
  // Inverted bounds, so the first mesh replaces both; with no mesh, low.x stays above high.x and
  // the group's position is returned.
  glm::vec3 low(FLT_MAX);
  glm::vec3 high(-FLT_MAX);
  for (const MeshRenderer* part : group.getComponentsInChildren<MeshRenderer>()) {
    if (!part->mesh) continue;
    const Bounds box = meshBounds(*part->mesh);
    const glm::vec3 a(part->transform().localToWorld() * glm::vec4(box.min, 1.0f));
    const glm::vec3 b(part->transform().localToWorld() * glm::vec4(box.max, 1.0f));
    low = glm::min(low, glm::min(a, b));
    high = glm::max(high, glm::max(a, b));
  }
  return low.x <= high.x ? (low + high) * 0.5f : group.transform().position();
}

}  // namespace

void GroupCheer::lateUpdate() {
  // Until a character exists, started_ stays false, so the opening check waits for it.
  if (!game || !game->character) return;
  const int playing = game->numberofGroupCompleted;
  // Without the total > 0 test, 0 of 0 parts would count as finished.
  const bool done = game->totalPartInRequiredGroup > 0 &&
                    game->numberofPartCompletedInRequiredGroup == game->totalPartInRequiredGroup;
  // What was already done when the scene opened is not cheered.
  if (!started_) {
    started_ = true;
    if (done) cheered_ = playing;
  }
  // A finished group can stay current for many frames: with group 2 at 5 of 5, the first frame
  // sets cheered_ to 2 and later ones return here.
  if (!done || playing == cheered_ || !burstTemplate) return;
  cheered_ = playing;
  const SceneObject* group = game->character->child(static_cast<std::size_t>(playing));
  if (!group) return;
  SceneObject& spawned = engine().instantiate(*burstTemplate);
  spawned.transform().setPosition(middleOf(*group));
  // Played once it stands over the group, so no spark leaves from anywhere else.
  if (auto* burst = spawned.getComponent<ParticleBurst>()) burst->play();
}

void addGroupCheer(Engine& engine, GameManager& game) {
  SceneObject& pattern = engine.createTemplate("Cheer");
  ParticleBurst& burst = pattern.addComponent<ParticleBurst>();
  burst.count = 70;
  burst.startColor = {1.0f, 0.80f, 0.30f, 1.0f};
  burst.startSize = 0.3f;
  burst.startSpeed = 7.0f;
  burst.startLifetime = 0.9f;
  burst.gravity = {0.0f, -5.0f, 0.0f};
  pattern.addComponent<DestroyParticle>();

  GroupCheer& cheer = engine.createObject("GroupCheer").addComponent<GroupCheer>();
  cheer.game = game;
  cheer.burstTemplate = pattern;
}

}  // namespace bloc
