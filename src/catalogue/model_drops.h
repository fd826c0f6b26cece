#pragma once
// Files dropped onto the game's window, on whichever screen: each is handed to the import of
// the player's own models. On the home screen the catalogue opens on "My Models" to show it
// come in; in the catalogue that category is shown; while a model is played a toast says
// where it will be.
//
// It sits on a process-wide object, so a drop is never missed while screens change.

#include <cstddef>

#include "platform/core/component.h"

namespace bloc {

class ModelDrops : public Component {
 public:
  static constexpr float kToastSeconds = 3.0f;
  static constexpr std::size_t kToastLineLength = 30;  // characters of the play screen's toast

 protected:
  void update() override;
};

}  // namespace bloc
