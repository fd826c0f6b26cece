// Routines, deferred calls and tweens on the fixed clock.

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "support/recorder.h"

namespace bloc {
namespace {

using test::Recorder;

// Notes each event with its frame number, so that tests can check the order and the exact frame.
// It offers routines that wait in different ways and methods that can be called by name.
struct Sequencer : Component {
  std::vector<std::pair<std::string, int64_t>> marks;  // what happened, on which frame
  bool gate = false;

  void mark(const std::string& what) { marks.emplace_back(what, engine().frameCount()); }

  // Goes through each kind of wait once, leaving a mark after each, so the last mark shows which
  // wait the routine is held in.
  Routine waits() {
    mark("begin");
    co_await nextFrame();
    mark("next frame");
    co_await waitSeconds(0.5);
    mark("half a second");
    // The condition reads a member through this, so the routine must not outlive its component.
    co_await waitUntil([this] { return gate; });
    mark("gate");
    co_await endOfFrame();
    mark("end of frame");
  }
  Routine countdown(int n) {
    for (int i = n; i > 0; --i) {
      mark("tick " + std::to_string(i));
      co_await nextFrame();
    }
  }
  // Never ends by itself; it goes away only when it is stopped or its component is destroyed.
  Routine forever() {
    for (;;) {
      mark("loop");
      co_await nextFrame();
    }
  }

  // Lets methods be found by name for startRoutine() and invoke(). Names that are not added here,
  // such as "waits", cannot be reached that way. The static table is built once and shared by all
  // instances.
  const MethodTable& methods() const override {
    static const MethodTable table =
        MethodTable::of<Sequencer>().add("countdown", &Sequencer::countdown).add("poke", &Sequencer::poke);
    return table;
  }
  void poke() { mark("poke"); }
};

class Timing : public ::testing::Test {
 protected:
  Timing() { engine.setFixedStep(0.02); }
  Engine engine;
  // Created from the engine in its initializer, so it has to stay declared after it.
  Sequencer& seq = engine.createObject("seq").addComponent<Sequencer>();
};

TEST_F(Timing, RoutinesResumeOnTheirWaits) {
  engine.frame(0.02);  // frame 1
  seq.startRoutine(seq.waits());
  // The routine runs up to its first wait inside startRoutine(), without needing a frame.
  EXPECT_EQ(seq.marks.back(), std::make_pair(std::string("begin"), int64_t{1}));
  engine.frame(0.02);  // frame 2
  EXPECT_EQ(seq.marks.back().first, "next frame");
  // The half second starts counting in frame 2 and takes 25 steps of 0.02 s, so it ends in frame
  // 27. These 24 frames stop one short of it.
  engine.advance(0.48);  // frames 3..26: 0.48 s after the wait began
  EXPECT_EQ(seq.marks.back().first, "next frame");
  engine.frame(0.02);  // frame 27: 0.5 s
  EXPECT_EQ(seq.marks.back(), std::make_pair(std::string("half a second"), int64_t{27}));
  engine.advance(0.2);
  EXPECT_EQ(seq.marks.back().first, "half a second");
  seq.gate = true;
  engine.frame(0.02);
  ASSERT_EQ(seq.marks.size(), 5u);
  EXPECT_EQ(seq.marks[3].second, seq.marks[4].second) << "gate and end of frame share a frame";
  EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

TEST_F(Timing, RoutinesStartByNameStopAndDieWithTheirComponent) {
  EXPECT_NE(seq.startRoutine("countdown", 3), 0u);
  // Five frames pass but only three ticks come: the routine ends when its count reaches zero.
  engine.advance(0.1);
  std::vector<std::string> ticks;
  for (auto& [what, frame] : seq.marks) ticks.push_back(what);
  EXPECT_EQ(ticks, (std::vector<std::string>{"tick 3", "tick 2", "tick 1"}));

  auto id = seq.startRoutine(seq.forever());
  engine.frame(0.02);
  seq.stopRoutine(id);
  const auto before = seq.marks.size();
  engine.advance(0.1);
  EXPECT_EQ(seq.marks.size(), before);

  Log::clear();
  // Id 0 stands for "not started". The name is known, but poke() returns nothing that could be run
  // as a routine.
  EXPECT_EQ(seq.startRoutine("poke"), 0u) << "a plain method is not a routine";
  EXPECT_TRUE(Log::contains("did not give a routine", LogLevel::Error));

  seq.startRoutine(seq.forever());
  EXPECT_EQ(engine.scheduler().runningCount(), 1u);
  // The routine is still waiting when its object is destroyed, and by the end of the next frame
  // the scheduler must have let it go.
  engine.destroyNow(seq.object());
  engine.frame(0.02);
  EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

TEST_F(Timing, DeferredCallsRunOnTimeAndCanBeCancelled) {
  seq.invoke("poke", 0.1f);
  EXPECT_TRUE(seq.isInvoking("poke"));
  // Four steps make 0.08 s, so nothing has run yet; the fifth reaches 0.1 s and the call is marked
  // with frame 5.
  engine.advance(0.08);
  EXPECT_TRUE(seq.marks.empty());
  engine.frame(0.02);
  ASSERT_EQ(seq.marks.size(), 1u);
  EXPECT_EQ(seq.marks[0].second, 5);
  EXPECT_FALSE(seq.isInvoking("poke"));

  seq.invoke("poke", 0.5f);
  seq.invoke("poke", 0.7f);
  // One cancel removes both pending calls of that name, and the full second that follows is longer
  // than either delay.
  seq.cancelInvoke("poke");
  engine.advance(1.0);
  EXPECT_EQ(seq.marks.size(), 1u);

  Log::clear();
  // An unknown name is reported when the call is requested, not when it would fall due.
  seq.invoke("missing", 0.1f);
  EXPECT_TRUE(Log::contains("\"missing\" cannot be invoked", LogLevel::Error));
}

TEST_F(Timing, MessagesReachComponentsOfANamedObjectWithTheirArgument) {
  auto& rec = engine.createObject("Ads").addComponent<Recorder>();
  EXPECT_TRUE(engine.sendMessage("Ads", "ping"));
  EXPECT_TRUE(engine.sendMessage("Ads", "count", 2.0f));  // numbers convert
  EXPECT_TRUE(engine.sendMessage("Ads", "named", std::string("x")));
  Log::clear();
  // A number is not turned into text, so this message is refused and the recorder's list stays at
  // three calls.
  EXPECT_FALSE(engine.sendMessage("Ads", "named", 3));
  EXPECT_FALSE(engine.sendMessage("Nobody", "ping"));
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"ping", "count 2", "named x"}));
  EXPECT_TRUE(Log::contains("cannot take the argument", LogLevel::Error));
}

TEST_F(Timing, AScaleTweenEndsExactlyOnItsValueWithOneCallback) {
  SceneObject& panel = engine.createObject("panel");
  auto& rec = panel.addComponent<Recorder>();
  panel.transform().setLocalScale(glm::vec3(0.5f));
  engine.tweens().scaleTo(
      panel, glm::vec3(1.0f),
      {.time = 0.35f, .ease = Ease::easeOutBack, .oncomplete = "count", .oncompleteparams = 9});
  bool overshot = false;
  // At 0.02 s a step, 17 frames make 0.34 s, just short of 0.35. The 18th passes the end, and the
  // scale must then be exactly 1, not an overshot value.
  for (int i = 0; i < 17; ++i) {
    engine.frame(0.02);
    overshot |= panel.transform().localScale().x > 1.0f;
  }
  EXPECT_TRUE(overshot) << "easeOutBack overshoots before it settles";
  EXPECT_TRUE(rec.calls.empty()) << "0.34 s is not yet the end";
  engine.frame(0.02);
  EXPECT_EQ(panel.transform().localScale(), glm::vec3(1.0f));
  // A further second shows that the callback does not come again and that the finished tween has
  // been removed.
  engine.advance(1.0);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"count 9"}));
  EXPECT_EQ(engine.tweens().count(), 0u);
}

TEST_F(Timing, TweensMoveRotateDelayAndAnimateValues) {
  SceneObject& parent = engine.createObject("parent");
  // The parent is moved away from the origin so that a local target differs from a world one:
  // local (1, 2, 3) is (11, 2, 3) in the world.
  parent.transform().setPosition({10, 0, 0});
  SceneObject& o = parent.createChild("o");
  auto& rec = o.addComponent<Recorder>();
  engine.tweens().moveTo(o, {1, 2, 3},
                         {.time = 0.3f, .delay = 0.1f, .ease = Ease::easeOutElastic, .islocal = true});
  engine.tweens().rotateTo(o, {0, 350, 0}, {.time = 0.2f, .ease = Ease::linear});
  engine.advance(0.1);
  EXPECT_EQ(o.transform().localPosition(), glm::vec3(0)) << "still in its delay";
  // 0 -> 350 goes the short way, through negative angles.
  EXPECT_NEAR(o.transform().localEulerAngles().y, 355.0f, 0.5f);
  // The move needs its 0.1 s delay plus 0.3 s, so it ends just here, at 0.4 s.
  engine.advance(0.3);
  EXPECT_EQ(o.transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_NEAR(o.transform().localEulerAngles().y, 350.0f, 1e-3f);

  struct Fader : Component {
    std::vector<float> values;
    void changeAlpha(float v) { values.push_back(v); }
    const MethodTable& methods() const override {
      static const MethodTable table = MethodTable::of<Fader>().add("changeAlpha", &Fader::changeAlpha);
      return table;
    }
  };
  auto& fader = o.addComponent<Fader>();
  // Five steps fill 0.1 s, giving 0.8, 0.6, 0.4, 0.2 and 0. The start value 1 is not reported, and
  // the second half of the advance adds nothing.
  engine.tweens().valueTo(o, 1.0f, 0.0f, {.time = 0.1f, .ease = Ease::linear, .onupdate = "changeAlpha"});
  engine.advance(0.2);
  ASSERT_EQ(fader.values.size(), 5u);
  EXPECT_NEAR(fader.values[0], 0.8f, 1e-4f);
  EXPECT_EQ(fader.values.back(), 0.0f);
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(Timing, ANewTweenOfTheSameKindReplacesTheOldOneAndDestroyedTargetsDrop) {
  SceneObject& o = engine.createObject("o");
  auto& rec = o.addComponent<Recorder>();
  engine.tweens().moveTo(o, {10, 0, 0}, {.time = 1.0f, .oncomplete = "ping"});
  engine.advance(0.1);
  // Replaces the first move, while the scale tween below is of another kind and runs beside it,
  // which makes two.
  engine.tweens().moveTo(o, {0, 5, 0}, {.time = 0.2f});
  engine.tweens().scaleTo(o, glm::vec3(3), {.time = 0.2f});
  EXPECT_EQ(engine.tweens().count(o), 2u);
  // Long enough for the replaced tween to have reached its end after 1 s, so a callback that was
  // still pending would show.
  engine.advance(1.5);
  EXPECT_EQ(o.transform().position(), glm::vec3(0, 5, 0));
  EXPECT_TRUE(rec.calls.empty()) << "the replaced tween never completes";

  engine.tweens().moveTo(o, {1, 1, 1}, {.time = 1.0f});
  // The target goes while its tween is still running; the tween must be dropped on the next steps
  // without touching it.
  engine.destroyNow(o);
  engine.advance(0.1);
  EXPECT_EQ(engine.tweens().count(), 0u);
}

}  // namespace
}  // namespace bloc
