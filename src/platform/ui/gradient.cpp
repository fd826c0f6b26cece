/*
 * Turns a list of one, two or four colours into corner colours for the Image on the same object.
 * Enabling applies them and disabling removes them; a change to the list shows only after another
 * apply().
 */
#include "platform/ui/gradient.h"

#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace bloc {

std::optional<std::array<glm::vec4, 4>> Gradient::cornerColors() const {
  switch (colors.size()) {
    case 1:
      return std::array{colors[0], colors[0], colors[0], colors[0]};
    case 2:
      return std::array{colors[1], colors[0], colors[0], colors[1]};
    case 4:
      return std::array{colors[0], colors[1], colors[2], colors[3]};
    default:
      return std::nullopt;
  }
}

void Gradient::apply() {
  Image* image = getComponent<Image>();
  if (!image) return;
  if (const auto corners = cornerColors(); corners && isActiveAndEnabled()) {
    image->setCornerColors(*corners);
  } else {
    // Clearing also removes corners left by an earlier, usable list.
    image->clearCornerColors();
  }
}

void Gradient::onDisable() {
  if (Image* image = getComponent<Image>()) image->clearCornerColors();
}

}  // namespace bloc
