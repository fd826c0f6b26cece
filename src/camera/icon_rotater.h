#pragma once
// Spins its object about its own z axis by a fixed step each frame: a busy indicator.

#include "platform/core/component.h"

namespace bloc {

class IconRotater final : public Component {
 public:
  static constexpr float kDegreesPerFrame = 0.2f;

 protected:
  void update() override;
};

}  // namespace bloc
