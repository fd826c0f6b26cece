#pragma once
// Small behaviours of the play screen's look: the part cards, the hint's glow and the group bar
// that keeps the group on view in sight. Scene data, like the widgets they sit on.

#include <glm/vec4.hpp>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bloc {

// The icon font of the setup, and the glyphs the play screen's controls wear.
inline constexpr const char* kIconFont =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
inline constexpr const char* kGlyphBack = "\uE5C4";     // arrow back
inline constexpr const char* kGlyphView = "\uE8F4";     // an eye: the whole model
inline constexpr const char* kGlyphReset = "\uE5D5";    // a turning arrow: the view put back
inline constexpr const char* kGlyphHome = "\uE88A";
inline constexpr const char* kGlyphShare = "\uE80D";
inline constexpr const char* kGlyphSave = "\uE171";  // into the photo gallery
inline constexpr const char* kGlyphLock = "\uE897";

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
