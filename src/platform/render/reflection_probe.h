#pragma once
// A picture of the surroundings from one point: six square faces, each a 90-degree view along
// one axis, drawn again when asked, before the next frame's cameras. Face order: +x, -x, +y,
// -y, +z, -z. The faces are render targets, so a material can show any of them.

#include <array>
#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>

#include "platform/core/ref.h"
#include "platform/render/layers.h"
#include "platform/render/render_target.h"
#include "platform/render/render_watcher.h"

namespace bloc {

class Camera;

class ReflectionProbe final : public RenderWatcher {
 public:
  int resolution = 64;  // pixels on a face's side
  std::uint32_t cullingMask = kGameLayers;
  glm::vec4 backgroundColor{0.8f, 0.9f, 1.0f, 1.0f};

  // Draws the six faces again from where the probe is now, before the next frame's cameras.
  void RenderProbe() { pending_ = true; }
  // Null until the faces are first drawn.
  std::shared_ptr<RenderTarget> face(int index) const;
  // How many times the faces were drawn.
  int renders() const { return renders_; }

  void onWillRenderFrame() override;

 private:
  std::array<Ref<Camera>, 6> faces_;
  bool pending_ = false;
  int renders_ = 0;
};

}  // namespace bloc
