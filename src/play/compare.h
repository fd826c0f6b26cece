#pragma once
// On every part in a part button: carries the part from the strip to the model while the
// finger drags it, in the depth plane of its target part, and on the drop either hands it to
// the play controller to fly home (less than one world unit from its place) or puts it back
// into its button. The part strip's ScrollerController decides when a gesture is a part drag
// and calls these steps.

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bloc {

class GameManager;
class SceneObject;

class Compare : public Component {
 public:
  // A drop closer than this to the target part, in world units, is accepted.
  static constexpr float kSnapDistance = 1.0f;

  void BeginDrag();
  void Drag();
  void EndDrag();
  // Gives the part the look it will have in the model.
  void setSize();
  // Decides the drop.
  void setPosition();

 private:
  // Puts the part back into its button, at the button part's place and size.
  void backIntoButton();

  glm::vec2 worldPosition{0.0f};
  Ref<SceneObject> requiredTransform;
  Ref<SceneObject> parent;
  Ref<GameManager> gameManager;
};

}  // namespace bloc
