/*
 * Enabled lights keep themselves in one shared list and leave it when disabled; the renderer takes
 * the front one, or null if there is none.
 */
#include "platform/render/light.h"

#include "platform/render/internal/live_list.h"

namespace bloc {

LiveList<Light, true>& liveLights() {
  static LiveList<Light, true> list;
  return list;
}

Light* Light::main() {
  const auto& lights = liveLights().items();
  return lights.empty() ? nullptr : lights.front();
}

void Light::onEnable() { liveLights().add(*this, slot_); }

void Light::onDisable() { liveLights().remove(slot_); }

}  // namespace bloc
