/*
 * Checks the display: its size, fitting a window to the screen, the anti-aliasing setting, event
 * delivery and rendering frames to a picture. Just one display can be open at a time, so the tests
 * that need one share it through sharedHeadless(). The last test closes that shared display first,
 * because renderFramesToPng opens its own. The fitting and anti-aliasing tests call plain
 * functions and need no display.
 */
#include "platform/window/display.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/input/screen.h"
#include "platform/render/headless.h"
#include "render_fixture.h"
#include "support/temp_dir.h"

namespace bloc::test {
namespace {

TEST(Display, AHeadlessDisplayHasTheAskedSizeAndTheScreenFollowsIt) {
  HeadlessRenderer* headless = sharedHeadless();
  ASSERT_NE(headless, nullptr);
  EXPECT_TRUE(headless->display().headless());
  EXPECT_EQ(headless->display().width(), kScreenWidth);
  EXPECT_EQ(headless->display().height(), kScreenHeight);
  EXPECT_EQ(Screen::width(), kScreenWidth);
  EXPECT_EQ(Screen::height(), kScreenHeight);
  // Either off or at least two samples; a count of 1 is not reported.
  EXPECT_TRUE(headless->display().multisamples() == 0 || headless->display().multisamples() >= 2);
  EXPECT_NE(headless->display().nativeWindow(), nullptr);
}

TEST(Display, AWindowTooLargeForTheScreenShrinksToFitKeepingItsShape) {
  // The smaller of the two ratios scales both sides: 720 / 960 = 0.75 turns 540 into 405, and 400
  // / 540 turns 960 into 711.1, cut to 711. A window that fits is not enlarged, and an unknown
  // room of 0 x 0 leaves the size alone.
  const struct {
    WindowSize wanted, room, fitted;
  } cases[] = {
      {{540, 960}, {1920, 1032}, {540, 960}},  // fits
      {{540, 960}, {1366, 720}, {405, 720}},   // a laptop: too tall
      {{540, 960}, {400, 2000}, {400, 711}},   // too wide
      {{540, 960}, {540, 960}, {540, 960}},    // exactly
      {{540, 960}, {0, 0}, {540, 960}},        // no room known
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.room.width << " x " << c.room.height);
    EXPECT_EQ(fitWindowSize(c.wanted, c.room), c.fitted);
  }
}

TEST(Display, AntiAliasingIsASettingWhoseAutomaticChoiceSparesASoftwareRasteriser) {
  // The "x" is optional, and "0x" means off just as "off" does. An empty result means the text is
  // no valid setting, which differs from 0; "99x" is well formed but still refused.
  const struct {
    const char* text;
    std::optional<int> parsed;
  } texts[] = {{"auto", kAutomaticAntiAliasing},
               {"off", 0},
               {"4x", 4},
               {"2", 2},
               {"0x", 0},
               {"", std::nullopt},
               {"x", std::nullopt},
               {"4y", std::nullopt},
               {"-4x", std::nullopt},
               {"on", std::nullopt},
               {"99x", std::nullopt}};
  for (const auto& t : texts) EXPECT_EQ(parseAntiAliasing(t.text), t.parsed) << '"' << t.text << '"';

  EXPECT_TRUE(isSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(isSoftwareRenderer("Google SwiftShader"));
  EXPECT_FALSE(isSoftwareRenderer("Mali-G78"));
  // A hardware driver may name LLVM as well, so that word alone must not mark a software renderer.
  EXPECT_FALSE(isSoftwareRenderer("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)"));

  // The automatic choice is 4 samples, lowered to what the device offers, or none on software. An
  // explicit wish is honoured even on software but capped, so 8 of 4 gives 4, and a single sample
  // counts as off.
  const struct {
    int wanted, maxSamples;
    bool software;
    int samples;
  } choices[] = {
      {kAutomaticAntiAliasing, 4, true, 0},
      {kAutomaticAntiAliasing, 8, false, 4},
      {kAutomaticAntiAliasing, 2, false, 2},
      {kAutomaticAntiAliasing, 0, false, 0},
      {4, 4, true, 4},
      {8, 4, false, 4},
      {1, 4, false, 0},
      {0, 4, false, 0},
  };
  for (const auto& c : choices) {
    EXPECT_EQ(chooseSamples(c.wanted, c.maxSamples, c.software), c.samples)
        << c.wanted << " of " << c.maxSamples << (c.software ? " on software" : " on a GPU");
  }
}

TEST(Display, ThereIsOneAtATime) {
  // Makes sure a display is open already, so that the second one has something to collide with.
  ASSERT_NE(sharedHeadless(), nullptr);
  DisplayOptions options;
  options.headless = true;
  Result<std::unique_ptr<Display>> second = Display::open(options);
  ASSERT_FALSE(second);
  EXPECT_NE(second.error().find("already open"), std::string::npos);
}

TEST(Display, LifecycleEventsAreNamedAndEveryEventIsHandedOn) {
  HeadlessRenderer* headless = sharedHeadless();
  ASSERT_NE(headless, nullptr);
  const struct {
    Uint32 type;
    DisplayEventKind kind;
  } cases[] = {{SDL_QUIT, DisplayEventKind::Quit},
               {SDL_APP_TERMINATING, DisplayEventKind::Quit},
               {SDL_APP_WILLENTERBACKGROUND, DisplayEventKind::Background},
               {SDL_APP_DIDENTERFOREGROUND, DisplayEventKind::Foreground},
               {SDL_KEYDOWN, DisplayEventKind::Other}};
  headless->display().pollEvents({});  // whatever the driver queued at start
  for (const auto& c : cases) {
    SDL_Event event{};
    event.type = c.type;
    // SDL returns 1 when the event was queued and 0 when it was filtered out, so anything else
    // would upset the count below.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  std::vector<std::pair<Uint32, DisplayEventKind>> seen;
  headless->display().pollEvents([&](const DisplayEvent& e) {
    // The event arrives as an untyped pointer; its type is copied out during the call instead of
    // keeping the pointer.
    seen.emplace_back(static_cast<const SDL_Event*>(e.sdlEvent)->type, e.kind);
  });
  // Stops the test on a wrong count, since the loop below uses the same index for both lists.
  ASSERT_EQ(seen.size(), std::size(cases));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].first, cases[i].type);
    EXPECT_EQ(seen[i].second, cases[i].kind) << "event " << cases[i].type;
  }
}

// Shows its target from a given frame on.
struct Reveal : Component {
  Ref<SceneObject> target;
  int64_t fromFrame = 0;
  void update() override {
    // Switches the target on and never off again, so it stays visible in later frames.
    if (engine().frameCount() >= fromFrame) target->setActive(true);
  }
};

TEST(Display, RenderFramesToPngOpensADisplayOfItsOwnAndSavesTheLastFrame) {
  // Frees the single display slot; with the shared one still open, renderFramesToPng could not
  // open its own.
  closeSharedHeadless();
  Engine engine;
  SceneObject& cameraObject = engine.createObject("Camera");
  cameraObject.transform().setPosition({0, 0, -3});
  cameraObject.addComponent<Camera>().backgroundColor = kBackground;
  SceneObject& cube = engine.createObject("Cube");
  cube.addComponent<MeshRenderer>(Mesh::cube(), std::make_shared<Material>(glm::vec4(1, 1, 0, 1), false));
  cube.setActive(false);
  // Sits on the camera's object, which stays active, and not on the cube it has to switch on.
  Reveal& reveal = cameraObject.addComponent<Reveal>();
  reveal.target = cube;
  // The engine's frame count runs on between the two calls: the first renders frame 1, the second
  // frames 2 and 3, so the cube appears in the very last one.
  reveal.fromFrame = 3;

  TempDir dir;
  ASSERT_TRUE(renderFramesToPng(engine, 1, dir / "first.png", 64, 96));
  Result<Picture> first = Picture::load(dir / "first.png");
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(first->width(), 64);
  EXPECT_EQ(first->height(), 96);
  EXPECT_EQ(Screen::width(), 64);
  // (32, 48) is the middle of the 64 x 96 picture, where the cube will show up later.
  EXPECT_TRUE(colorNear(first->pixel(32, 48), kBackground, 0));

  // Frames 2 and 3: only the last one shows the cube.
  ASSERT_TRUE(renderFramesToPng(engine, 2, dir / "third.png", 64, 96));
  Result<Picture> third = Picture::load(dir / "third.png");
  ASSERT_TRUE(third) << third.error();
  // The cube is unlit, so its yellow has to match exactly, with a tolerance of 0.
  EXPECT_TRUE(colorNear(third->pixel(32, 48), {1, 1, 0, 1}, 0));
}

}  // namespace
}  // namespace bloc::test
