/*
 * Checks how templates are copied and how scenes replace each other. A template is built like an
 * ordinary object but stays outside the scene; instantiate() copies its subtree and fields, and
 * then the copy wakes. Scenes are registered as builder functions: openScene() builds one at once,
 * while loadScene() and loadSceneAsync() only ask for a switch that later frames carry out.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "support/recorder.h"

namespace bloc {
namespace {

using test::Recorder;

// Holds a plain value, a reference to an object and one to a component, so that copying is checked
// for each kind of field.
struct Counter : Component {
  int value = 0;
  Ref<SceneObject> label;
  Ref<Recorder> recorder;
};

TEST(Templates, CopiesCarrySubtreeComponentsAndFieldValues) {
  Engine engine;
  SceneObject& button = engine.createTemplate("Button");
  button.layer = 5;
  button.tag = "Part";
  button.transform().setLocalScale({2, 2, 2});
  SceneObject& label = button.createChild("Label");
  // Switched off so that the test also sees whether a copy takes over a child's own active state.
  label.setActive(false);
  auto& rec = label.addComponent<Recorder>();
  auto& counter = button.addComponent<Counter>();
  counter.value = 42;
  counter.label = label;
  counter.recorder = rec;
  Ref<SceneObject> outside = engine.createObject("outside");
  // This reference leaves the template's subtree, so the copies must keep pointing at the same
  // outside object, not at a copy of it.
  counter.recorder->linked = outside;

  SceneObject& strip = engine.createObject("strip");
  SceneObject& a = engine.instantiate(button, &strip);
  SceneObject& b = engine.instantiate(button, &strip);

  ASSERT_EQ(strip.childCount(), 2u);
  for (SceneObject* copy : {&a, &b}) {
    EXPECT_EQ(copy->name(), "Button");
    EXPECT_EQ(copy->layer, 5);
    EXPECT_EQ(copy->tag, "Part");
    EXPECT_EQ(copy->transform().localScale(), glm::vec3(2));
    auto* c = copy->getComponent<Counter>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->value, 42);
    // References into the template follow to the copy's own parts; others stay.
    EXPECT_EQ(c->label.get(), copy->findChild("Label"));
    EXPECT_EQ(c->recorder.get(), copy->findChild("Label")->getComponent<Recorder>());
    EXPECT_EQ(c->recorder->linked.get(), outside.get());
    EXPECT_FALSE(copy->findChild("Label")->activeSelf());
  }
  EXPECT_NE(a.getComponent<Counter>(), b.getComponent<Counter>());
  // The template itself never runs and is not in the scene.
  EXPECT_EQ(engine.find("Button"), &a);
  engine.advance(0.1);
  EXPECT_EQ(rec.updates, 0);
}

TEST(Templates, CopiesWakeWithTheirFieldsInPlace) {
  struct Reader : Component {
    int value = 0;
    int seen = -1;
    void awake() override { seen = value; }
  };
  Engine engine;
  SceneObject& t = engine.createTemplate("T");
  // The value is set on the template after the component was added, and the copy's awake() must
  // already see 3, so fields are copied before waking.
  t.addComponent<Reader>().value = 3;
  SceneObject& copy = engine.instantiate(t);
  EXPECT_EQ(copy.getComponent<Reader>()->seen, 3);
}

TEST(Scenes, LoadingReplacesTheSceneAndKeepsSurvivors) {
  std::vector<std::string> journal;
  Engine engine;
  int buildsOfB = 0;
  engine.registerScene("A", [&](Engine& e) {
    e.createObject("a-thing").addComponent<Recorder>(&journal, "a");
    SceneObject& music = e.createObject("Music");
    music.addComponent<Recorder>(&journal, "music");
    // Keeps Music alive when scene B replaces A; its recorder therefore shows no onDisable or
    // onDestroy in the journal below.
    e.keepAcrossScenes(music);
  });
  engine.registerScene("B", [&](Engine& e) {
    ++buildsOfB;
    e.createObject("b-thing");
  });
  ASSERT_TRUE(engine.openScene("A"));
  engine.frame(0.02);

  // True means only that the request was accepted. The old scene still gets its whole next frame,
  // update and lateUpdate, before it is torn down.
  EXPECT_TRUE(engine.loadScene("B"));
  EXPECT_EQ(engine.sceneName(), "A") << "the switch waits for the end of the frame";
  journal.clear();
  engine.frame(0.02);
  EXPECT_EQ(engine.sceneName(), "B");
  EXPECT_EQ(buildsOfB, 1);
  EXPECT_EQ(engine.find("a-thing"), nullptr);
  EXPECT_NE(engine.find("b-thing"), nullptr);
  EXPECT_NE(engine.find("Music"), nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.update", "music.update", "a.lateUpdate", "music.lateUpdate",
                                               "a.onDisable", "a.onDestroy"}));
}

TEST(Scenes, UnknownScenesAreRefusedAndRemembered) {
  Engine engine;
  Log::clear();
  engine.registerScene("Main", [](Engine& e) { e.createObject("main"); });
  ASSERT_TRUE(engine.openScene("Main"));
  EXPECT_FALSE(engine.loadScene("Gallery"));
  EXPECT_EQ(engine.loadSceneAsync("Home"), nullptr);
  // A frame is run to show that a refused request leaves no switch pending.
  engine.frame(0.02);
  EXPECT_EQ(engine.sceneName(), "Main");
  // Refused names are remembered too, and the later of the two requests wins.
  EXPECT_EQ(engine.lastRequestedScene(), "Home");
  EXPECT_TRUE(Log::contains("\"Gallery\" is not part of this build", LogLevel::Error));
}

TEST(Scenes, AsynchronousLoadFinishesOnALaterFrame) {
  Engine engine;
  engine.registerScene("A", [](Engine& e) { e.createObject("a"); });
  engine.registerScene("B", [](Engine& e) { e.createObject("b"); });
  ASSERT_TRUE(engine.openScene("A"));
  auto load = engine.loadSceneAsync("B");
  ASSERT_NE(load, nullptr);
  // One frame is not enough for an asynchronous load: the old scene stays current and the handle
  // reports not done. The second frame completes both together.
  engine.frame(0.02);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(engine.sceneName(), "A");
  engine.frame(0.02);
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(engine.sceneName(), "B");
}

}  // namespace
}  // namespace bloc
