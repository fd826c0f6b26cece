/*
 * Runs an endless routine that recolours a gradient one corner at a time. start launches it only
 * once a Gradient is found; each pass then picks a corner and a target colour and writes a blend
 * every frame until the stored colour matches the target. The gradient and its size are checked
 * again after each wait, since either may have changed meanwhile.
 */
#include "camera/background_effect.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/ui/gradient.h"

namespace bloc {
namespace {

constexpr float kFadeSeconds = 5.0f;

bool sameColour(glm::vec4 a, glm::vec4 b) {
  const glm::vec4 d = a - b;
  // Compares squared lengths, so colours less than 0.00001 apart count as equal.
  return glm::dot(d, d) < 1e-10f;
}

}  // namespace

void BackGroundEffect::start() {
  gradient = getComponent<Gradient>();
  if (!gradient) {
    Log::error("BackGroundEffect on \"" + object().name() + "\" has no gradient to change");
    return;
  }
  startRoutine(changeColours());
}

Routine BackGroundEffect::changeColours() {
  for (;;) {
    // Only the corners a gradient has can change: fewer than three colours narrow the choice,
    // none leaves nothing to do.
    const int corners = gradient ? static_cast<int>(std::min<std::size_t>(gradient->colors.size(), 3)) : 0;
    if (corners == 0) co_return;
    const auto k = static_cast<std::size_t>(Random::range(0, corners));
    const glm::vec4 from = gradient->colors[k];
    const glm::vec4 to{Random::value(), Random::value(), Random::value(), 1.0f};
    float elapsed = 0.0f;
    while (gradient && k < gradient->colors.size() && !sameColour(gradient->colors[k], to)) {
      gradient->colors[k] = glm::mix(from, to, std::clamp(elapsed / kFadeSeconds, 0.0f, 1.0f));
      elapsed += engine().deltaTime();
      gradient->apply();
      co_await nextFrame();
    }
    // Even a pass whose fade loop never runs gives up the frame here, so the outer loop cannot
    // spin without end.
    co_await nextFrame();
  }
}

}  // namespace bloc
