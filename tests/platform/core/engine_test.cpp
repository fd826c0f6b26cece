/*
 * Steps an engine by hand and checks when component steps run, how objects are found and what
 * destroying them does. Most of the evidence is a journal of strings that Recorder components
 * append to, which a test clears once the setup is over and then compares as a whole, so a
 * missing, extra or misplaced step fails. Objects made directly in an engine wake at once, while
 * those made in a scene builder or a BuildScope wake when it ends. A journal has to be declared
 * before its engine, because teardown still writes to it.
 */
#include "platform/core/engine.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "support/recorder.h"

namespace bloc {
namespace {

using test::Recorder;
using Journal = std::vector<std::string>;

TEST(Engine, StepsRunInOrderAndStartBeforeTheFirstUpdate) {
  Journal journal;  // outlives the engine, which still reports teardown into it
  Engine engine;
  engine.registerScene("S", [&](Engine& e) {
    e.createObject("a").addComponent<Recorder>(&journal, "a");
    e.createObject("b").addComponent<Recorder>(&journal, "b");
  });
  ASSERT_TRUE(engine.openScene("S"));
  // Opening the scene wakes and enables one object after the other, but start has not run: it
  // waits for the first frame.
  EXPECT_EQ(journal, (Journal{"a.awake", "a.onEnable", "b.awake", "b.onEnable"}));

  journal.clear();
  engine.frame(0.02);
  // Each step goes through all objects before the next step begins, so b has started before a gets
  // its first update.
  EXPECT_EQ(journal, (Journal{"a.start", "b.start", "a.update", "b.update", "a.lateUpdate", "b.lateUpdate"}));
}

// Remembers what its setting was when it woke.
struct Needy : Component {
  int setting = 0;
  // Starts at -1 so that "not woken yet" differs both from the default setting 0 and from the 7
  // the tests assign.
  int seenInAwake = -1;
  void awake() override { seenInAwake = setting; }
};

TEST(Engine, SceneBuildersSetFieldsBeforeAwake) {
  Engine engine;
  Needy* needy = nullptr;
  engine.registerScene("S", [&](Engine& e) {
    needy = &e.createObject("n").addComponent<Needy>();
    // The field is set after addComponent() has returned, yet awake() must see it, which works
    // only if waking is held back until the builder is done.
    needy->setting = 7;
  });
  ASSERT_TRUE(engine.openScene("S"));
  EXPECT_EQ(needy->seenInAwake, 7);
}

TEST(Engine, ABuildScopeHoldsAwakeUntilTheFieldsAreSet) {
  Engine engine;
  Needy* needy = nullptr;
  {
    // The scope's end releases the held awake() calls, so the inner braces have to close before
    // the last check.
    Engine::BuildScope building(engine);
    needy = &engine.createObject("n").addComponent<Needy>();
    needy->setting = 7;
    EXPECT_EQ(needy->seenInAwake, -1);
  }
  EXPECT_EQ(needy->seenInAwake, 7);
}

TEST(Engine, InactiveObjectsAndDisabledComponentsDoNotRun) {
  Journal journal;  // outlives the engine, which still reports teardown into it
  Engine engine;
  SceneObject& parent = engine.createObject("parent");
  SceneObject& child = parent.createChild("child");
  // The parent is switched off before the component is added; otherwise the recorder would wake
  // immediately and the journal would not be empty.
  parent.setActive(false);
  auto& rec = child.addComponent<Recorder>(&journal);
  EXPECT_TRUE(journal.empty()) << "an object that was never active has not woken";
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());

  engine.advance(0.1);
  EXPECT_EQ(rec.updates, 0);

  parent.setActive(true);
  EXPECT_EQ(journal, (Journal{"awake", "onEnable"}));
  engine.frame(0.02);
  EXPECT_EQ(rec.updates, 1);

  rec.setEnabled(false);
  engine.frame(0.02);
  EXPECT_EQ(rec.updates, 1);
  rec.setEnabled(true);
  // No frame runs between enabling the component again and switching off its parent, so the
  // journal gains onEnable and onDisable with no update between them. Awake and start appear once
  // in the whole list: enabling again does not repeat them.
  parent.setActive(false);
  engine.frame(0.02);
  EXPECT_EQ(rec.updates, 1);
  EXPECT_EQ(journal, (Journal{"awake", "onEnable", "start", "update", "lateUpdate", "onDisable", "onEnable",
                              "onDisable"}));
}

TEST(Engine, DestroyWaitsForTheEndOfTheFrameAndDestroyNowDoesNot) {
  Journal journal;  // outlives the engine, which still reports teardown into it
  Engine engine;
  SceneObject& later = engine.createObject("later");
  // A Ref turns false once its target is destroyed, so it can be tested afterwards, where the
  // plain reference would dangle.
  Ref<SceneObject> laterRef = later;
  later.createChild("kid").addComponent<Recorder>(&journal, "kid");
  SceneObject& now = engine.createObject("now");
  Ref<SceneObject> nowRef = now;
  engine.frame(0.02);
  // The first frame uses up the kid's start, so that only the steps of the frame with the
  // destruction are compared.
  journal.clear();

  // Asks for all three kinds of destruction in one update. The Refs are tested before they are
  // dereferenced, and destroying itself comes last, so no member is read after that.
  struct Destroyer : Component {
    Ref<SceneObject> deferred;
    Ref<SceneObject> immediate;
    void update() override {
      if (deferred) engine().destroy(*deferred);
      if (immediate) engine().destroyNow(*immediate);
      // Destroying yourself in a step is safe too.
      engine().destroyNow(*this);
    }
  };
  auto& destroyer = engine.createObject("destroyer").addComponent<Destroyer>();
  destroyer.deferred = later;
  destroyer.immediate = now;
  Ref<Component> destroyerRef = destroyer;
  engine.frame(0.02);

  EXPECT_FALSE(nowRef);
  EXPECT_FALSE(laterRef);
  EXPECT_FALSE(destroyerRef);
  EXPECT_EQ(engine.find("later"), nullptr);
  // The deferred one still ran through the frame it was destroyed in.
  EXPECT_EQ(journal, (Journal{"kid.update", "kid.lateUpdate", "kid.onDisable", "kid.onDestroy"}));
}

TEST(Engine, ChildrenKeepOrderAndSiblingIndex) {
  Engine engine;
  SceneObject& p = engine.createObject("p");
  for (const char* n : {"0", "1", "2", "3"}) p.createChild(n);
  // The order goes from 0123 to 3012 here, and to 3120 when "0" moves to the end.
  p.findChild("3")->setSiblingIndex(0);
  p.findChild("0")->setAsLastSibling();
  std::string order;
  for (std::size_t i = 0; i < p.childCount(); ++i) order += p.child(i)->name();
  EXPECT_EQ(order, "3120");
  EXPECT_EQ(p.findChild("1")->siblingIndex(), 1);
  p.findChild("1")->createChild("deep");
  EXPECT_NE(p.findChild("1/deep"), nullptr);
  EXPECT_EQ(p.findChild("1/missing"), nullptr);
}

TEST(Engine, FindReturnsOnlyLiveActiveObjects) {
  Engine engine;
  engine.createTemplate("Hidden");
  SceneObject& a = engine.createObject("box");
  // The inactive "box" was made first, so find() has to pass over it and go on down to the child
  // of "holder".
  a.setActive(false);
  SceneObject& b = engine.createObject("holder").createChild("box");
  EXPECT_EQ(engine.find("box"), &b);
  EXPECT_EQ(engine.find("Hidden"), nullptr);
  EXPECT_EQ(engine.find("nothing"), nullptr);
}

TEST(Engine, GetComponentOnObjectAndChildren) {
  struct Other : Component {};
  Engine engine;
  SceneObject& root = engine.createObject("root");
  SceneObject& child = root.createChild("child");
  auto& rec = child.addComponent<Recorder>();
  EXPECT_EQ(root.getComponent<Recorder>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<Recorder>(), &rec);
  EXPECT_EQ(child.getComponent<Other>(), nullptr);
  child.setActive(false);
  // Being inactive hides the child from the search by default; passing true includes it.
  EXPECT_EQ(root.getComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<Recorder>(true), &rec);
}

TEST(Engine, GetComponentsInChildrenInHierarchyOrder) {
  Engine engine;
  SceneObject& root = engine.createObject("root");
  auto& own = root.addComponent<Recorder>();
  SceneObject& first = root.createChild("first");
  // The deepest recorder is added before the one on its parent. The expected list still has the
  // parent's first, which tells hierarchy order from the order of adding.
  auto& deep = first.createChild("deep").addComponent<Recorder>();
  auto& firstOwn = first.addComponent<Recorder>();
  SceneObject& second = root.createChild("second");
  auto& secondOwn = second.addComponent<Recorder>();
  auto& secondMore = second.addComponent<Recorder>();
  EXPECT_EQ(root.getComponentsInChildren<Recorder>(),
            (std::vector<Recorder*>{&own, &firstOwn, &deep, &secondOwn, &secondMore}));
  first.setActive(false);
  EXPECT_EQ(root.getComponentsInChildren<Recorder>(),
            (std::vector<Recorder*>{&own, &secondOwn, &secondMore}));
  EXPECT_EQ(root.getComponentsInChildren<Recorder>(true).size(), 5u) << "inactive ones when asked";
  // The object the search starts from counts too: while it is inactive, its own components are
  // left out as well as those below it.
  EXPECT_TRUE(first.getComponentsInChildren<Recorder>().empty());
}

TEST(Engine, ExceptionsInStepsAreLoggedNotThrown) {
  struct Thrower : Component {
    // The exception must not leave frame(), and its text has to turn up in the log as an error.
    void update() override { throw std::runtime_error("boom"); }
  };
  Engine engine;
  Log::clear();
  engine.createObject("t").addComponent<Thrower>();
  engine.frame(0.02);
  EXPECT_TRUE(Log::contains("boom", LogLevel::Error));
}

}  // namespace
}  // namespace bloc
