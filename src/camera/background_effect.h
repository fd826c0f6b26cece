#pragma once
// A background whose gradient never rests: again and again one of its first three colours,
// picked at random, fades over five seconds to a new random opaque colour.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bloc {

class Gradient;

class BackGroundEffect final : public Component {
 public:
  Ref<Gradient> gradient;

 protected:
  void start() override;

 private:
  Routine changeColours();
};

}  // namespace bloc
