// The mirror and the reflection probe on a hidden display: real pixels.

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include "camera/mirror_reflection_script.h"
#include "camera/realtime_reflection.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/headless.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/reflection_probe.h"

namespace bloc {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 240;
constexpr glm::vec4 kSky{0.2f, 0.3f, 0.8f, 1.0f};
constexpr glm::vec4 kRed{0.9f, 0.1f, 0.1f, 1.0f};
constexpr glm::vec4 kBlue{0.1f, 0.2f, 0.9f, 1.0f};
constexpr glm::vec4 kGreen{0.1f, 0.8f, 0.2f, 1.0f};

// Compares red, green and blue and ignores alpha. The bytes become ints first so that the
// difference can be negative.
bool near(glm::u8vec4 pixel, glm::vec4 colour, int tolerance = 6) {
  for (int c = 0; c < 3; ++c) {
    if (std::abs(int(pixel[c]) - int(std::lround(colour[c] * 255.0f))) > tolerance) return false;
  }
  return true;
}

// Renders small scenes off screen and reads single pixels back by world position. pixelAt needs
// addCamera to have run, since camera is null until then.
class Reflections : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = HeadlessRenderer::open(kWidth, kHeight);
    ASSERT_TRUE(opened) << opened.error();
    headless = std::move(*opened);
    headless->attach(engine);
    Log::clear();
  }
  // headless is declared after engine and so is destroyed first; the stage is emptied while both
  // still exist.
  void TearDown() override { engine.setRenderStage({}); }

  void frame() { engine.frame(engine.fixedStep()); }
  glm::u8vec4 pixelAt(glm::vec3 world) const {
    const glm::vec3 s = camera->worldToScreenPoint(world);
    // Reads whatever lies nearest on the line of sight through the point. A point below the floor
    // therefore gives the floor's colour there, which is how the mirror image is sampled.
    const Picture picture = headless->renderer().readPixels({int(s.x), int(s.y), 1, 1});
    EXPECT_FALSE(picture.empty()) << "off the screen: " << world.x << ", " << world.y << ", " << world.z;
    // An empty picture fails the check above but yields a black pixel, so the test goes on.
    return picture.empty() ? glm::u8vec4(0) : picture.pixel(0, 0);
  }
  MeshRenderer& box(glm::vec3 at, glm::vec3 size, glm::vec4 colour) {
    SceneObject& object = engine.createObject("Box");
    object.transform().setPosition(at);
    object.transform().setLocalScale(size);
    return object.addComponent<MeshRenderer>(Mesh::cube(), std::make_shared<Material>(colour, false));
  }
  void addCamera(glm::vec3 at, glm::vec3 target) {
    SceneObject& view = engine.createObject("Main Camera");
    view.tag = "MainCamera";
    view.transform().setPosition(at);
    view.transform().lookAt(target);
    camera = &view.addComponent<Camera>();
    camera->backgroundColor = kSky;
  }
  // A floor that mirrors, at y = 0, facing up.
  MirrorReflectionScript& addMirror() {
    SceneObject& floor = engine.createObject("Floor");
    floor.layer = MirrorReflectionScript::kMirrorLayer;
    floor.transform().setLocalScale({20.0f, 0.01f, 20.0f});
    // The slab is 0.01 thick, so a centre at -0.005 puts its top face exactly at y = 0.
    floor.transform().setPosition({0, -0.005f, 0});
    auto glass = std::make_shared<Material>(glm::vec4(1.0f), false);
    glass->renderTextureProperty = "_ReflectionTex";
    glass->screenSpaceTexture = true;
    // Kept so that the tests can see which texture the mirror has put on the material.
    mirrorMaterial = glass;
    floor.addComponent<MeshRenderer>(Mesh::cube(), glass);
    return floor.addComponent<MirrorReflectionScript>();
  }

  Engine engine;
  std::unique_ptr<HeadlessRenderer> headless;
  Camera* camera = nullptr;
  std::shared_ptr<Material> mirrorMaterial;
};

TEST_F(Reflections, TheMirrorShowsTheModelUpsideDownBelowTheFloorLine) {
  addCamera({0, 1.2f, -6}, {0, 0.2f, 0});
  // Blue below, red above: in the mirror, blue comes first under the floor line, then red.
  box({0, 0.75f, 0}, {1, 0.5f, 1}, kBlue);
  box({0, 1.25f, 0}, {1, 0.5f, 1}, kRed);
  // Under the floor: hidden by it, and it must not show in the mirror either.
  box({2, -1.0f, 0}, {1.2f, 1, 1}, kGreen);
  MirrorReflectionScript& mirror = addMirror();
  mirror.m_ClipPlaneOffset = 0.0f;
  frame();

  EXPECT_TRUE(near(pixelAt({0, 1.25f, -0.5f}), kRed));
  EXPECT_TRUE(near(pixelAt({0, 0.75f, -0.5f}), kBlue));
  // The blue half spans heights 0.5 to 1 and the red 1 to 1.5, so their images lie from -0.5 to -1
  // and from -1 to -1.5; -0.7 and -1.3 fall inside those bands.
  EXPECT_TRUE(near(pixelAt({0, -0.7f, -0.5f}), kBlue)) << "the mirror image of the blue half";
  EXPECT_TRUE(near(pixelAt({0, -1.3f, -0.5f}), kRed)) << "red lower down: upside down";
  EXPECT_TRUE(near(pixelAt({-1.5f, -0.5f, 0}), kSky)) << "elsewhere the mirror shows the sky";
  // The green box reaches from -1.5 to -0.5, so its reflection through the floor plane would sit
  // around this point.
  EXPECT_TRUE(near(pixelAt({1.8f, 1.0f, -0.5f}), kSky)) << "nothing from under the floor comes up";
  EXPECT_EQ(mirrorMaterial->renderTexture, mirror.m_ReflectionTexture);
  EXPECT_EQ(mirror.m_ReflectionTexture->width(), 256);
  EXPECT_EQ(mirror.m_ReflectionCameras.size(), 1u);
  // The flag must be back to false once the frame is over.
  EXPECT_FALSE(MirrorReflectionScript::s_InsideRendering);

  // A new size makes a new texture; disabled, the mirror lets go of it and of its cameras.
  mirror.m_TextureSize = 128;
  frame();
  EXPECT_EQ(mirror.m_ReflectionTexture->width(), 128);
  // A wider tolerance goes with the smaller texture.
  EXPECT_TRUE(near(pixelAt({0, -1.3f, -0.5f}), kRed, 10));
  mirror.setEnabled(false);
  frame();
  EXPECT_EQ(mirror.m_ReflectionTexture, nullptr);
  EXPECT_TRUE(mirror.m_ReflectionCameras.empty());
  EXPECT_EQ(mirrorMaterial->renderTexture, nullptr);
  EXPECT_EQ(engine.find("Mirror Refl Camera Floor"), nullptr);
}

TEST_F(Reflections, AMirrorWithNoTextureSizeOrNoPropertyShowsNothingAndSaysSoOnce) {
  addCamera({0, 1.2f, -6}, {0, 0.2f, 0});
  box({0, 1.0f, 0}, {1, 1, 1}, kRed);
  MirrorReflectionScript& mirror = addMirror();
  // Four frames with two different unusable sizes must produce a single message.
  for (const int size : {0, -5}) {
    mirror.m_TextureSize = size;
    frame();
    frame();
  }
  EXPECT_EQ(mirror.m_ReflectionTexture, nullptr);
  int said = 0;
  for (const LogEntry& e : Log::entries()) said += e.text.find("texture size") != std::string::npos ? 1 : 0;
  EXPECT_EQ(said, 1);
  EXPECT_TRUE(near(pixelAt({0, -1.0f, -0.5f}), glm::vec4(1.0f))) << "the plain white floor";

  // A material without the property keeps its own look; the mirror still draws its picture.
  mirror.m_TextureSize = 64;
  mirrorMaterial->renderTextureProperty.clear();
  frame();
  EXPECT_EQ(mirrorMaterial->renderTexture, nullptr);
  EXPECT_NE(mirror.m_ReflectionTexture, nullptr);
}

TEST_F(Reflections, TheProbeFollowsTheCamerasMirrorImageAndDrawsEveryFrame) {
  SceneObject& holder = engine.createObject("Probe");
  ReflectionProbe& probe = holder.addComponent<ReflectionProbe>();
  probe.resolution = 32;
  probe.backgroundColor = kSky;
  holder.addComponent<RealtimeReflection>();
  frame();
  frame();
  // No camera exists yet, so there is no mirror image to stand at and the probe must not draw.
  EXPECT_EQ(probe.renders(), 0);
  int said = 0;
  for (const LogEntry& e : Log::entries()) said += e.text.find("no main camera") != std::string::npos ? 1 : 0;
  EXPECT_EQ(said, 1) << "said once, not every frame";

  addCamera({1, 3, -2}, {0, 0, 0});
  box({1, 0, -2}, {1, 0.2f, 1}, kRed);
  frame();
  frame();
  // The camera's height is negated, 3 to -3, with x and z kept.
  EXPECT_EQ(holder.transform().position(), glm::vec3(1, -3, -2));
  // One render for each of the two frames since the camera was added; the earlier frames added
  // none.
  EXPECT_EQ(probe.renders(), 2);
  // Looking up from under the ground it sees the box right above it; down, only the sky.
  const Picture up = probe.face(2)->readPixels({16, 16, 1, 1});
  // Faces 2 and 3 are +y and -y in the usual cube map order, and (16, 16) is the middle of a face
  // 32 pixels wide.
  const Picture down = probe.face(3)->readPixels({16, 16, 1, 1});
  EXPECT_TRUE(near(up.pixel(0, 0), kRed));
  EXPECT_TRUE(near(down.pixel(0, 0), kSky));

  // Without a probe: said once, nothing moves.
  Log::clear();
  // A main camera exists by now, so what this object lacks is the probe.
  SceneObject& lone = engine.createObject("Lone");
  lone.addComponent<RealtimeReflection>();
  frame();
  frame();
  EXPECT_EQ(lone.transform().position(), glm::vec3(0));
  said = 0;
  for (const LogEntry& e : Log::entries())
    said += e.text.find("reflection probe") != std::string::npos ? 1 : 0;
  EXPECT_EQ(said, 1);
}

}  // namespace
}  // namespace bloc
