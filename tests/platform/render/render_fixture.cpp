/*
 * Keeps one hidden display for the whole test process and builds the small scenes that the drawing
 * tests share. SetUp() fetches the display, opening it if needed, attaches the test's own engine
 * to it and seeds the random numbers. The helpers then add objects to that engine, which owns
 * them, and pixelAt() reads back what the last frame drew.
 */
#include "render_fixture.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/random.h"

namespace bloc::test {

namespace {

// Returns a reference to the pointer itself, so that callers can fill it and empty it.
std::unique_ptr<HeadlessRenderer>& shared() {
  static std::unique_ptr<HeadlessRenderer> headless;
  return headless;
}

}  // namespace

HeadlessRenderer* sharedHeadless() {
  if (!shared()) {
    // A failure is not remembered: the pointer stays null and the next call tries again.
    Result<std::unique_ptr<HeadlessRenderer>> opened = HeadlessRenderer::open(kScreenWidth, kScreenHeight);
    if (!opened) {
      Log::error("No headless display: " + opened.error());
      return nullptr;
    }
    shared() = std::move(*opened);
  }
  return shared().get();
}

// Pointers handed out earlier dangle after this, so a test must fetch the display again.
void closeSharedHeadless() { shared().reset(); }

testing::AssertionResult colorNear(glm::u8vec4 actual, glm::vec4 expected, int tolerance) {
  for (int c = 0; c < 4; ++c) {
    // Out of range colours are clamped and the rest rounded: 0.2 becomes 51, which a tolerance of
    // 3 matches with 48 to 54.
    const int want = static_cast<int>(std::lround(std::clamp(expected[c], 0.0f, 1.0f) * 255.0f));
    if (std::abs(static_cast<int>(actual[c]) - want) > tolerance) {
      // The int casts make the bytes print as numbers, not characters.
      return testing::AssertionFailure()
             << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
             << int(actual.a) << ") is not within " << tolerance << " of (" << expected.r * 255 << ", "
             << expected.g * 255 << ", " << expected.b * 255 << ", " << expected.a * 255 << ")";
    }
  }
  return testing::AssertionSuccess();
}

void RenderTest::SetUp() {
  headless_ = sharedHeadless();
  ASSERT_NE(headless_, nullptr) << "the offscreen video driver gives no GLES 3 context";
  headless_->attach(engine);
  // The same seed for each test keeps its random numbers independent of which tests ran before.
  Random::seed(7);
}

Camera& RenderTest::addCamera(glm::vec3 position, glm::vec3 target, glm::vec4 background) {
  SceneObject& object = engine.createObject("Camera");
  object.tag = "MainCamera";
  object.transform().setPosition(position);
  // Only after the position is set, since the direction to the target depends on it.
  object.transform().lookAt(target);
  Camera& camera = object.addComponent<Camera>();
  camera.backgroundColor = background;
  return camera;
}

Camera& RenderTest::addPixelCamera(glm::vec4 background) {
  Camera& camera = addCamera({kScreenWidth / 2.0f, kScreenHeight / 2.0f, -10.0f},
                             {kScreenWidth / 2.0f, kScreenHeight / 2.0f, 0.0f}, background);
  camera.orthographic = true;
  // Half the height of the view: 120 units up and down from the centre at y = 120 cover 0 to 240,
  // one unit a pixel.
  camera.orthographicSize = kScreenHeight / 2.0f;
  return camera;
}

Light& RenderTest::addPlainLight(glm::vec3 direction) {
  SceneObject& object = engine.createObject("Light");
  // The light's object stands at the origin, so looking at the point `direction` turns it along
  // that vector, which must not be zero.
  object.transform().lookAt(direction);
  Light& light = object.addComponent<Light>();
  light.intensity = 0.7f;
  light.ambientIntensity = 0.3f;
  light.specularIntensity = 0.0f;
  return light;
}

MeshRenderer& RenderTest::addCube(glm::vec3 position, std::shared_ptr<Material> material, glm::vec3 scale) {
  SceneObject& object = engine.createObject("Cube");
  object.transform().setPosition(position);
  object.transform().setLocalScale(scale);
  return object.addComponent<MeshRenderer>(cube, std::move(material));
}

// Depth is ignored: the result is whatever was drawn at that pixel, even if something hides the
// point.
glm::u8vec4 RenderTest::pixelAt(const Camera& camera, glm::vec3 world) {
  const glm::vec3 screen = camera.worldToScreenPoint(world);
  return pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

}  // namespace bloc::test
