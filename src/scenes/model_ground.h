#pragma once
// The play view's sense of place: a soft shadow on the ground under the model, light from a
// bright sky and a darker ground so tops and sides of blocks differ, and lines along the parts'
// edges. Scene data, like the widgets; it costs one small blended quad a frame.

#include <cstdint>
#include <glm/vec4.hpp>
#include <unordered_map>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/box_collider.h"

namespace bloc {

class Camera;
class Engine;
class GameManager;
class Mesh;
class SceneObject;

// Draws its object's renderer only while the camera's background is the sky: pictures of the
// model are taken on white, and must show the model alone.
class ShowsOverSky final : public Component {
 public:
  Ref<Camera> camera;
  glm::vec4 sky{1.0f};

  bool overSky() const;

 protected:
  void lateUpdate() override;

 private:
  bool hid_ = false;
};

// Lies under whatever of `model` shows, in the model's own frame (which leans toward the
// player, so the ground leans with it), just below its lowest point, as wide as its footprint
// and a little more. It fades in, through the RenderColor on its object, when the model first
// shows or shows again after nothing of it did, and is hidden while nothing shows.
class ContactShadow final : public Component {
 public:
  Ref<SceneObject> model;
  // How far past the footprint the shadow reaches, as a share of its size.
  float spread = 0.6f;
  // How far below the lowest point the ground lies, in model units.
  float drop = 0.02f;
  // Its opacity at full strength, and the seconds it takes to get there.
  float strength = 0.42f;
  float fadeSeconds = 0.3f;
  // Null: always shown; else shown only while that rule holds (not in pictures on white).
  Ref<ShowsOverSky> onlyOverSky;

 protected:
  void lateUpdate() override;

 private:
  struct CachedBounds {
    std::uint64_t version = 0;
    Bounds bounds;
  };
  const Bounds& boundsOf(const Mesh& mesh);

  std::unordered_map<const Mesh*, CachedBounds> meshBounds_;
  float shown_ = 0.0f;  // 0 to 1 of the strength
};

// The shadow under the play scene's model, the sky-and-ground light and the part edges.
void dressModelView(Engine& engine, GameManager& game);

}  // namespace bloc
