#pragma once
// The scene's directional light: it shines along its object's forward (+z) axis. Lit materials
// take a diffuse term from it, a soft specular highlight (so flat faces of blocks read as solid
// surfaces) and an ambient term that keeps faces turned away from it visible.
//
// The renderer uses the first enabled light; without one, lit materials are drawn as unlit.

#include <glm/vec3.hpp>
#include <optional>

#include "platform/core/component.h"
#include "platform/render/live_slot.h"

namespace bloc {

class Light final : public Component {
 public:
  glm::vec3 color{1.0f};
  float intensity = 0.8f;
  glm::vec3 ambientColor{1.0f};
  float ambientIntensity = 0.45f;
  float specularIntensity = 0.15f;
  float shininess = 24.0f;
  // Ambient from a sky above and the ground below instead of one colour: a face turned up
  // takes `ambientColor`, one turned down this, and one turned sideways half of each, so tops
  // and sides of a block differ even where the light does not reach. Both times
  // `ambientIntensity`.
  std::optional<glm::vec3> ambientGroundColor;

  // How many lights are drawn per pixel, with their highlight; the others (all of them at 0)
  // light by the angle alone. Cheap renders (a mirror's picture) set it to 0 for a while.
  static inline int pixelLightCount = 1;

  // The light the renderer uses, or null.
  static Light* main();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  LiveSlot slot_;
};

}  // namespace bloc
