#pragma once
// Removes its object once the particle burst on it is over: a burst spawned for one effect
// cleans up after itself.

#include "platform/core/component.h"

namespace bloc {

class DestroyParticle final : public Component {
 public:
  // How long the burst on the object shows: its emission time and then its particles' life.
  float seconds() const;

 protected:
  void start() override;

 private:
  Routine removeLater(float delay);
};

}  // namespace bloc
