/*
 * Checks small scene components in a bare engine: a toast that hides itself, a counter of parts
 * left to place, a letter filled by a tween, and buttons that load a scene or open an address.
 * Several of them work through global pointers or methods called by name, so the tests build the
 * objects they look for first and advance the engine by hand.
 */
#include <gtest/gtest.h>

#include "frontend/small_components.h"
#include "level/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/url_opener.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bloc {
namespace {

TEST(Toast, APendingHideIsNotCancelledByALaterShow) {
  Engine engine;
  engine.setFixedStep(0.02);
  SceneObject& toastObject = engine.createObject("Toast");
  auto& group = toastObject.addComponent<CanvasGroup>();
  auto& label = toastObject.createChild("Label").addComponent<Text>();
  auto& toast = toastObject.addComponent<Toast>();
  EXPECT_EQ(Toast::current.get(), &toast);
  EXPECT_EQ(toast.toast_Text.get(), &label);
  EXPECT_EQ(group.alpha, 0.0f);

  // This hide falls due at 1.5 s. The second show at 1.0 s does not move it: the toast is still
  // visible at 1.48 s and gone at 1.52 s, two steps of 0.02 later.
  toast.Show("Internet is not Available.", 1.5f);
  EXPECT_EQ(label.text, "Internet is not Available.");
  EXPECT_EQ(group.alpha, 1.0f);
  engine.advance(1.0);
  toast.Show("Ad Not Available", 1.5f);
  engine.advance(0.48);
  EXPECT_EQ(group.alpha, 1.0f);
  engine.advance(0.04);
  EXPECT_EQ(group.alpha, 0.0f) << "hidden 0.5 s after the second message appeared";
  EXPECT_EQ(label.text, "Ad Not Available");
  engine.advance(1.5);
  EXPECT_EQ(group.alpha, 0.0f);
}

// Keeps each reported value, so a test can check both how often the report came and what it said.
// The method table is what lets onComplete be called by name.
struct CompletionListener : Component {
  std::vector<bool> completions;
  void onComplete(bool done) { completions.push_back(done); }
  const MethodTable& methods() const override {
    static const MethodTable table =
        MethodTable::of<CompletionListener>().add("onComplete", &CompletionListener::onComplete);
    return table;
  }
};

class PartCounter : public ::testing::Test {
 protected:
  PartCounter() {
    SceneObject& cameraObject = engine.createObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.addComponent<Camera>();
    listener = &cameraObject.addComponent<CompletionListener>();
    bar = &engine.createObject("Progress").addComponent<Image>();
    GlobalValues::modelProgressBar = bar;
    GlobalValues::numberofScreenOpen = 0;
  }
  ~PartCounter() override {
    // The bar belongs to the engine, which is destroyed after this body, so the global pointer
    // must not outlive it.
    GlobalValues::modelProgressBar = nullptr;
    GlobalValues::numberofScreenOpen = 0;
  }
  Engine engine;
  CompletionListener* listener;
  Image* bar;
};

TEST_F(PartCounter, CountsDownFillsTheBarAndReportsTheFinishedModel) {
  SceneObject& counterObject = engine.createObject("4");
  auto& counter = counterObject.addComponent<LevelCompletion>();
  // The counter takes its numbers from the object's name, "4", by the end of the first frame.
  engine.frame(0.02);
  EXPECT_EQ(counter.numberofchild, 4);
  EXPECT_EQ(counter.totalchildren, 4);

  // The total stays 4, so three parts left give a fill of (4 - 3) / 4 = 0.25.
  counter.setName("3");  // resuming with one part placed
  EXPECT_EQ(counterObject.name(), "3");
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.25f);

  struct Step {
    float fillBefore;
    const char* nameAfter;
  } steps[] = {{0.25f, "2"}, {0.5f, "1"}, {0.75f, "0"}};
  // The fill is worked out before the count drops: the last call goes from "1" to "0" but leaves
  // the bar at 0.75. The listener is checked before each call, so the single report can only come
  // from the third.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.nameAfter);
    EXPECT_TRUE(listener->completions.empty());
    counter.complete();
    EXPECT_FLOAT_EQ(bar->fillAmount, step.fillBefore) << "the fill shows the count before this part";
    EXPECT_EQ(counterObject.name(), step.nameAfter);
  }
  EXPECT_EQ(listener->completions, std::vector<bool>{true});
  EXPECT_EQ(GlobalValues::numberofScreenOpen, 1);
}

TEST(TitleAnimation, AValueTweenWritesTheLetterIn) {
  Engine engine;
  SceneObject& letter = engine.createObject("B");
  auto& image = letter.addComponent<Image>();
  image.type = Image::Type::Filled;
  auto& title = letter.addComponent<TitleAnimation>();
  EXPECT_EQ(title.image.get(), &image);
  engine.tweens().valueTo(letter, 0.0f, 1.0f, {.time = 0.5f, .ease = Ease::linear, .onupdate = "writingLetter"});
  // Half of the 0.5 s tween has passed, and with linear easing the fill is about half.
  engine.advance(0.25);
  EXPECT_NEAR(image.fillAmount, 0.5f, 0.05f);
  engine.advance(0.5);
  EXPECT_EQ(image.fillAmount, 1.0f);
}

TEST(ButtonActions, LoadALevelAndOpenAnAddress) {
  Engine engine;
  int built = 0;
  engine.registerScene("Gallery", [&](Engine& e) {
    ++built;
    e.createObject("grid");
  });
  SceneObject& buttons = engine.createObject("buttons");
  buttons.addComponent<LevelLoader>().LoadLevel("Gallery");
  engine.frame(0.02);
  EXPECT_EQ(built, 1);

  auto recorder = std::make_unique<RecordingUrlOpener>();
  // Ownership moves to UrlOpener on the next line, so a plain pointer is kept to read what was
  // opened.
  RecordingUrlOpener* opened = recorder.get();
  UrlOpener::use(std::move(recorder));
  auto& browser = engine.createObject("links").addComponent<OpenBrowser>();
  EXPECT_TRUE(engine.sendMessage("links", "OpenHTML", std::string("https://blocgames.example/privacy")));
  EXPECT_EQ(opened->opened, std::vector<std::string>{"https://blocgames.example/privacy"});
  opened->fail = true;
  // Clearing the log first ties the error found below to this failed call.
  Log::clear();
  browser.OpenHTML("https://blocgames.example/terms");
  EXPECT_TRUE(Log::contains("switched off", LogLevel::Error));
  UrlOpener::use(nullptr);
}

}  // namespace
}  // namespace bloc
