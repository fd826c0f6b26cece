#pragma once
// Keeps the reflection probe on its object at the main camera's mirror image in the ground
// plane (y = 0) and has it draw its faces again every frame: what the ground would reflect.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bloc {

class ReflectionProbe;

class RealtimeReflection final : public Component {
 public:
  Ref<ReflectionProbe> probe;

 protected:
  void awake() override;
  void update() override;

 private:
  bool warned_ = false;
};

}  // namespace bloc
