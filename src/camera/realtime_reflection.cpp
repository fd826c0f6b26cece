/*
 * Looks the probe up once, then on each update moves it to the mirrored eye before rendering,
 * because RenderProbe has to draw from the new position.
 */
#include "camera/realtime_reflection.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/reflection_probe.h"

namespace bloc {

void RealtimeReflection::awake() { probe = getComponent<ReflectionProbe>(); }

void RealtimeReflection::update() {
  const Camera* camera = Camera::main();
  if (!probe || !camera) {
    if (!warned_) {
      Log::error("RealtimeReflection on \"" + object().name() + "\" has no " +
                 (probe ? "main camera to follow" : "reflection probe") + "; it does nothing");
    }
    // Never cleared here, so one message covers all later frames too.
    warned_ = true;
    return;
  }
  const glm::vec3 eye = camera->transform().position();
  probe->transform().setPosition({eye.x, -eye.y, eye.z});
  probe->RenderProbe();
}

}  // namespace bloc
