#pragma once
// The colour of its object's renderer as one property, for tweens and effects: that of the
// shared material (every object using it changes) or of the renderer's own copy.

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bloc {

class MeshRenderer;

class RenderColor final : public Component {
 public:
  // The colour a material starts with, answered when there is nothing to read.
  static constexpr glm::vec4 kNoColour{1.0f, 1.0f, 1.0f, 1.0f};

  bool useSharedMaterial = true;
  Ref<MeshRenderer> _renderer;

  glm::vec4 color() const;
  void setColor(glm::vec4 value);

 protected:
  void awake() override;
};

}  // namespace bloc
