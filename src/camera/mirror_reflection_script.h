#pragma once
// A flat mirror: each time a camera is about to draw the object, the scene is drawn mirrored
// in the object's plane (through its position, its up direction as normal) into a square
// texture, which every material of the object with a "_ReflectionTex" property then shows at
// the screen place the camera sees it. The mirror's camera cuts away everything on the far
// side of the plane (moved by m_ClipPlaneOffset along the normal), never draws layer 4 (where
// mirrors go, so they do not see themselves), and may draw without per-pixel light.

#include <cstdint>
#include <map>
#include <memory>

#include "platform/core/ref.h"
#include "platform/render/render_target.h"
#include "platform/render/render_watcher.h"

namespace bloc {

class Camera;

class MirrorReflectionScript final : public RenderWatcher {
 public:
  static constexpr std::int32_t kMirrorLayer = 4;

  bool m_DisablePixelLights = true;
  int m_TextureSize = 256;
  float m_ClipPlaneOffset = 0.07f;
  std::uint32_t m_ReflectLayers = 0xffffffffu;

  void onWillRenderObject(const Camera& camera) override;

  // The working state: one mirror camera per camera that draws the mirror, the texture and the
  // size it was made at, and whether some mirror is drawing its picture right now.
  std::map<const Camera*, Ref<Camera>> m_ReflectionCameras;
  std::shared_ptr<RenderTarget> m_ReflectionTexture;
  int m_OldReflectionTextureSize = 0;
  static inline bool s_InsideRendering = false;

 protected:
  void onDisable() override;

 private:
  // The mirror camera for `source`, and the texture at the current size.
  Camera& createMirrorObjects(const Camera& source);

  bool warned_ = false;
};

}  // namespace bloc
