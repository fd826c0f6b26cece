// The debug UI on the hidden display of the render tests (160 x 240, one window point a pixel),
// drawn as the renderer's overlay and fed SDL events as the app loop feeds it. ImGui itself
// says where its button went.

#include "platform/ui/debug_ui.h"

#include <SDL2/SDL.h>
#include <imgui/imgui.h>

#include <memory>

#include "platform/render/render_fixture.h"
#include "platform/render/renderer.h"

namespace bloc::test {
namespace {

class DebugUiTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    addPixelCamera();
    auto made = DebugUi::create(sharedHeadless()->display());
    ASSERT_TRUE(made) << made.error();
    ui = std::move(*made);
    renderer().setOverlay([this] { ui->render(); });
  }
  void TearDown() override {
    renderer().setOverlay({});
    ui.reset();
  }

  // One frame with a window holding a line of text and a button; true if it was clicked.
  bool frame() {
    ui->newFrame();
    ui->beginWindow("Tools", {10, 10});
    ui->text("Debug");
    const bool clicked = ui->button("Press me");
    buttonMin = ImGui::GetItemRectMin();
    buttonMax = ImGui::GetItemRectMax();
    ui->endWindow();
    renderFrame();
    return clicked;
  }

  // Window points (top-left origin) as screen pixels (bottom-left origin).
  static glm::ivec2 pixelOf(ImVec2 point) {
    return {static_cast<int>(point.x), kScreenHeight - 1 - static_cast<int>(point.y)};
  }
  ImVec2 buttonCentre() const { return {(buttonMin.x + buttonMax.x) / 2, (buttonMin.y + buttonMax.y) / 2}; }

  bool send(const SDL_Event& e) { return ui->handleEvent(DisplayEvent{DisplayEventKind::Other, &e}); }
  bool moveTo(ImVec2 at) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Sint32>(at.x);
    e.motion.y = static_cast<Sint32>(at.y);
    return send(e);
  }
  bool mouseButton(Uint32 type, ImVec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    return send(e);
  }
  bool finger(Uint32 type, SDL_FingerID id, ImVec2 at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = at.x / kScreenWidth;
    e.tfinger.y = at.y / kScreenHeight;
    return send(e);
  }

  std::unique_ptr<DebugUi> ui;
  ImVec2 buttonMin;
  ImVec2 buttonMax;
};

TEST_F(DebugUiTest, DrawsItsButtonOverTheFinishedFrame) {
  // A window sized to its contents shows from its second frame.
  frame();
  frame();
  ASSERT_GT(buttonMax.x - buttonMin.x, 10.0f);
  ASSERT_GT(buttonMax.y - buttonMin.y, 5.0f);
  int differing = 0;
  int total = 0;
  for (float y = buttonMin.y + 1; y < buttonMax.y - 1; ++y) {
    for (float x = buttonMin.x + 1; x < buttonMax.x - 1; ++x) {
      const glm::ivec2 at = pixelOf({x, y});
      differing += colorNear(pixel(at.x, at.y), kBackground, 8) ? 0 : 1;
      ++total;
    }
  }
  EXPECT_EQ(differing, total) << "every pixel of the button shows the button or its label";
  EXPECT_TRUE(colorNear(pixel(150, 10), kBackground, 0)) << "away from the window the game's frame shows";

  // Without a frame begun nothing is drawn and no button is clicked.
  EXPECT_FALSE(ui->button("Outside"));
  renderFrame();
  const glm::ivec2 centre = pixelOf(buttonCentre());
  EXPECT_TRUE(colorNear(pixel(centre.x, centre.y), kBackground, 0));
}

TEST_F(DebugUiTest, AClickOnTheButtonIsSeenTheFrameAfterTheRelease) {
  frame();
  frame();
  const ImVec2 centre = buttonCentre();
  const struct {
    const char* how;
    bool together;  // press and release between the same two frames
  } cases[] = {{"over two frames", false}, {"within one frame", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    moveTo(centre);
    EXPECT_FALSE(frame());
    mouseButton(SDL_MOUSEBUTTONDOWN, centre);
    if (!c.together) {
      EXPECT_FALSE(frame()) << "held down is not a click yet";
    }
    mouseButton(SDL_MOUSEBUTTONUP, centre);
    if (c.together) {
      EXPECT_FALSE(frame()) << "the press holds the button for one frame";
    }
    EXPECT_TRUE(frame());
    EXPECT_FALSE(frame()) << "one click, one frame";
  }

  // Pressed on the button and released beside it: no click.
  mouseButton(SDL_MOUSEBUTTONDOWN, centre);
  EXPECT_FALSE(frame());
  mouseButton(SDL_MOUSEBUTTONUP, {150, 230});
  EXPECT_FALSE(frame());
  EXPECT_FALSE(frame());
}

TEST_F(DebugUiTest, APlacedButtonFillsItsRectangleAndTakesClicksThere) {
  EXPECT_EQ(DebugUi::current(), ui.get());
  const Rect place{20, 40, 80, 20};
  const auto placedFrame = [&] {
    ui->newFrame();
    const bool clicked = ui->buttonAt("Shake", place);
    renderFrame();
    return clicked;
  };
  placedFrame();
  placedFrame();
  // Inside the rectangle the button shows; just outside it the game's frame does.
  for (const ImVec2 inside : {ImVec2{22, 42}, ImVec2{97, 57}, ImVec2{60, 50}}) {
    const glm::ivec2 at = pixelOf(inside);
    EXPECT_FALSE(colorNear(pixel(at.x, at.y), kBackground, 8)) << inside.x << "," << inside.y;
  }
  for (const ImVec2 outside : {ImVec2{17, 50}, ImVec2{103, 50}, ImVec2{60, 37}, ImVec2{60, 63}}) {
    const glm::ivec2 at = pixelOf(outside);
    EXPECT_TRUE(colorNear(pixel(at.x, at.y), kBackground, 0)) << outside.x << "," << outside.y;
  }

  const ImVec2 centre{60, 50};
  moveTo(centre);
  EXPECT_FALSE(placedFrame());
  EXPECT_TRUE(mouseButton(SDL_MOUSEBUTTONDOWN, centre)) << "the game does not see the press";
  EXPECT_FALSE(placedFrame());
  EXPECT_TRUE(mouseButton(SDL_MOUSEBUTTONUP, centre));
  EXPECT_TRUE(placedFrame());
  EXPECT_FALSE(placedFrame());
}

TEST_F(DebugUiTest, TakesWholePressesOnItsWindowOnly) {
  frame();
  frame();
  const ImVec2 over = buttonCentre();
  const ImVec2 beside{150, 230};

  EXPECT_TRUE(mouseButton(SDL_MOUSEBUTTONDOWN, over)) << "a press on the window is the debug UI's";
  frame();
  EXPECT_FALSE(moveTo(beside)) << "moves always reach the game";
  EXPECT_TRUE(mouseButton(SDL_MOUSEBUTTONUP, beside)) << "and so is its release, wherever it ends";
  frame();

  EXPECT_FALSE(mouseButton(SDL_MOUSEBUTTONDOWN, beside)) << "a press beside the window is the game's";
  frame();
  moveTo(over);
  frame();
  EXPECT_FALSE(mouseButton(SDL_MOUSEBUTTONUP, over)) << "and so is its release on the window";
  frame();

  // The pointer rested on the window; a tap elsewhere moves it and presses at once.
  moveTo(beside);
  EXPECT_FALSE(mouseButton(SDL_MOUSEBUTTONDOWN, beside));
  EXPECT_FALSE(mouseButton(SDL_MOUSEBUTTONUP, beside));
  frame();

  // Fingers the same way, each on its own.
  EXPECT_TRUE(finger(SDL_FINGERDOWN, 4, over));
  EXPECT_FALSE(finger(SDL_FINGERDOWN, 5, beside));
  EXPECT_TRUE(finger(SDL_FINGERMOTION, 4, beside));
  EXPECT_FALSE(finger(SDL_FINGERMOTION, 5, over));
  EXPECT_FALSE(finger(SDL_FINGERUP, 5, over));
  EXPECT_TRUE(finger(SDL_FINGERUP, 4, beside));
  EXPECT_FALSE(finger(SDL_FINGERUP, 4, beside)) << "already lifted";
}

TEST_F(DebugUiTest, ControlsOutsideAWindowGoIntoOneThatTakesPressesToo) {
  for (int i = 0; i < 2; ++i) {
    ui->newFrame();
    ui->button("Loose");
    buttonMin = ImGui::GetItemRectMin();
    buttonMax = ImGui::GetItemRectMax();
    renderFrame();
  }
  const glm::ivec2 centre = pixelOf(buttonCentre());
  EXPECT_FALSE(colorNear(pixel(centre.x, centre.y), kBackground, 8));
  EXPECT_TRUE(mouseButton(SDL_MOUSEBUTTONDOWN, buttonCentre()));
}

}  // namespace
}  // namespace bloc::test
