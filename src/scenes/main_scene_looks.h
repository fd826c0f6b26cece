#pragma once
// Small behaviours of the play screen's look: the part cards, the hint's glow and the group bar
// that keeps the group on view in sight. Scene data, like the widgets they sit on.

#include <glm/vec4.hpp>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "scenes/widgets.h"

namespace bloc {

class GameManager;
class SceneObject;
class Sprite;

// The visible card sits behind the part, away from the button's own rectangle, and shows the
// colour the controller gives the button: white for the next part, grey for the others. The
// next part's card also wears its child "Ring", so the player sees at once which part is due.
class CardTint final : public Component {
 public:
  void lateUpdate() override;
};

// Parts waiting for their place share the part templates' material; the one shown is the
// hint, so pulsing that material between a warm gold and a pale cream makes the hint glow, and
// sets it apart from a placed part of any palette colour.
class HintGlow final : public Component {
 public:
  void update() override;
};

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

}  // namespace bloc
