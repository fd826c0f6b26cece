#pragma once
// A colour gradient over the Image on the same object, re-applied on request (effects change
// the colours over time and call apply()).
//
// Colours: four give the corners, in the order bottom-left, top-left, top-right, bottom-right;
// two give top and bottom; one colours the whole image. Other counts leave the image plain.

#include <array>
#include <optional>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace bloc {

class Gradient final : public Component {
 public:
  std::vector<glm::vec4> colors{glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f)};

  // The corner colours the list stands for (bottom-left, top-left, top-right, bottom-right).
  std::optional<std::array<glm::vec4, 4>> cornerColors() const;
  // Hands the colours to the image.
  void apply();

 protected:
  void onEnable() override { apply(); }
  void onDisable() override;
};

}  // namespace bloc
