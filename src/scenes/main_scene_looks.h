#pragma once
// Small behaviours of the play screen's look: the part cards, the hint's glow and the group bar
// that keeps the group on view in sight. Scene data, like the widgets they sit on.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "scenes/widgets.h"

namespace bloc {

class Button;
class Camera;
class GameManager;
class SceneObject;
class Sprite;
struct Place;

// The visible card sits behind the part, away from the button's own rectangle, and shows the
// colour the controller gives the button: white for the next part, grey for the others. The
// next part's card also wears its child "Ring", so the player sees at once which part is due.
class CardTint final : public Component {
 public:
  void lateUpdate() override;
};

// The hint wears the play controller's hint material: an unlit, see-through glow of a colour
// no model is built of, pulsing between faint and bright, so it never looks like a placed part.
class HintGlow final : public Component {
 public:
  Ref<GameManager> game;

  void update() override;
};

// A ring on the screen around the hint when the hint alone is hard to find: small on the
// screen, or behind parts already placed. It pulses and is as large as the hint, at least a
// fingertip across.
class HintFinder final : public Component {
 public:
  Ref<GameManager> game;
  // Below this radius on the screen, in pixels, the hint counts as small.
  float smallPixels = 40.0f;
  // The ring's smallest radius, in pixels.
  float leastPixels = 36.0f;

  void lateUpdate() override;

  // Whether the ring shows, and where (screen pixels), as of the last late update.
  bool showing() const { return showing_; }

 private:
  bool showing_ = false;
};

// The hint's centre and its radius on the screen of `camera`, in pixels: the farthest corner of
// its mesh's bounds from its centre.
struct OnScreen {
  glm::vec2 centre{0.0f};
  float radius = 0.0f;
};
OnScreen hintOnScreen(const Camera& camera, const SceneObject& hint);
// Whether parts of the model hide the hint's centre from `camera`.
bool hintHidden(const Camera& camera, const SceneObject& hint, const SceneObject& model);

// Whenever another group comes on view, the group bar scrolls just far enough for that group's
// button to show whole; a button already in sight leaves the bar still. In between, the player
// scrolls.
class GroupBarFollow final : public Component {
 public:
  Ref<GameManager> game;

  void lateUpdate() override;

 private:
  const SceneObject* shown_ = nullptr;
};

// A square with softened corners: `inside` with a faint darker rim, so a light part stands off
// its card as it does off the sky behind the model; or, as a ring, only a rim of white.
std::shared_ptr<Sprite> roundedCard(glm::vec4 inside, bool ring);
// A white circle's rim, for the ring that shows where the hint is.
std::shared_ptr<Sprite> ringSprite();

}  // namespace bloc
