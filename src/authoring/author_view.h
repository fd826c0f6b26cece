#pragma once
// The authoring window's ways of looking a model over: E explodes its groups apart and brings
// them back, "Shake" shakes it, and a mirror floor under it shows its underside. None of it may
// reach a level: assembleForEditing() puts everything back as it was before any command of the
// tool changes the scene, and the exploded poses are taken afresh from the model as it is each
// time it explodes from rest.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bloc {

class Camera;
class Engine;
class ExplodePartManager;
class ObjectShake;
class SceneObject;

class AuthorView final : public Component {
 public:
  Ref<SceneObject> root;  // the model root; its children are the groups
  Ref<ExplodePartManager> explode;
  Ref<ObjectShake> shake;  // on the holder, which must be back at rest for a command
  // How far groups move out from the model's centre, as a share of the model's size.
  float spread = 0.45f;

  // The model together and still, the holder at its resting pose.
  void assembleForEditing();

 protected:
  void awake() override;
  void update() override;

 private:
  // Gives every group an ExplodePart whose assembled pose is the one it has now.
  void takePoses();

  glm::vec3 restPosition_{0.0f};
  glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

// Adds the exploded view and the shake to the model, and the mirror floor under it, seen by
// `viewer` only (the play-view camera that measures the frame does not draw it).
AuthorView& addAuthorView(Engine& engine, SceneObject& holder, SceneObject& root, Camera& measuring);

}  // namespace bloc
