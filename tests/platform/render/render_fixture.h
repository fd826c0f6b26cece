#pragma once
// Tests that draw real pixels: one hidden display and renderer per test process (contexts are
// slow to make), a fresh engine per test, and helpers to build small scenes.

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/headless.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace bloc::test {

constexpr int kScreenWidth = 160;
constexpr int kScreenHeight = 240;
inline const glm::vec4 kBackground{0.1f, 0.2f, 0.6f, 1.0f};

// The process's hidden display, opened at first use; null if it cannot be opened.
HeadlessRenderer* sharedHeadless();
// For tests that open a display of their own; the next sharedHeadless() opens it again.
void closeSharedHeadless();

// Each channel of `actual` within `tolerance` (0..255) of `expected` (0..1).
testing::AssertionResult colorNear(glm::u8vec4 actual, glm::vec4 expected, int tolerance = 3);

class RenderTest : public testing::Test {
 protected:
  void SetUp() override;

  Renderer& renderer() { return headless_->renderer(); }
  void renderFrame() { engine.frame(engine.fixedStep()); }

  // A camera at `position` looking at `target`, tagged MainCamera.
  Camera& addCamera(glm::vec3 position, glm::vec3 target, glm::vec4 background = kBackground);
  // An orthographic camera where one world unit is one pixel and world (x, y) is pixel (x, y).
  Camera& addPixelCamera(glm::vec4 background = kBackground);
  // A light shining along `direction` whose ambient and diffuse add up to 1 on a face turned
  // straight at it, with no highlight: such a face shows its material's colour exactly.
  Light& addPlainLight(glm::vec3 direction);
  MeshRenderer& addCube(glm::vec3 position, std::shared_ptr<Material> material,
                        glm::vec3 scale = glm::vec3(1));

  glm::u8vec4 pixel(int x, int y) { return renderer().readPixels({x, y, 1, 1}).pixel(0, 0); }
  glm::u8vec4 pixelAt(const Camera& camera, glm::vec3 world);

  Engine engine;
  std::shared_ptr<Mesh> cube = Mesh::cube();

 private:
  HeadlessRenderer* headless_ = nullptr;
};

}  // namespace bloc::test
