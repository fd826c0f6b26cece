/*
 * Animates the position, scale or rotation of scene objects, or a plain number reported by
 * message. The public starters wrap their arguments in an Active and pass it to add; advance, run
 * once per frame, waits out the delay, settles the starting value and applies eased values until
 * the exact end is reached. Stopping, replacing and finishing only set a flag, and advance erases
 * flagged tweens after its loop, so callbacks may add or stop tweens during it.
 */
#include "platform/core/tween.h"

#include <tweeny/easing.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/time_reached.h"

namespace bloc {

float easeFraction(Ease ease, float t) {
  using e = tweeny::easing;
  switch (ease) {
    case Ease::linear:
      return e::linear.run(t, 0.0f, 1.0f);
    case Ease::easeOutBack:
      return e::backOut.run(t, 0.0f, 1.0f);
    case Ease::easeInBack:
      return e::backIn.run(t, 0.0f, 1.0f);
    case Ease::easeOutElastic:
      return e::elasticOut.run(t, 0.0f, 1.0f);
    case Ease::easeOutExpo:
      return e::exponentialOut.run(t, 0.0f, 1.0f);
  }
  // Reached only for a value outside the enum, which then behaves as linear.
  return t;
}

namespace {

enum class Kind { Move, Scale, Rotate, Value };

// Each Euler angle takes the short way round, so 350 -> 10 turns 20 degrees, not 340.
glm::vec3 shortestEulerTarget(glm::vec3 from, glm::vec3 to) {
  glm::vec3 target = to;
  for (int i = 0; i < 3; ++i) {
    // For 350 to 10, delta is -340, which folds to 20 and gives a target of 370. Targets may thus
    // leave the 0 to 360 range. A delta of exactly 180 keeps its sign.
    float delta = std::fmod(to[i] - from[i], 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    target[i] = from[i] + delta;
  }
  return target;
}

}  // namespace

// One tween in the list. objectKey is only compared, never dereferenced; access goes through
// object, which advance tests first.
struct Tweens::Active {
  Kind kind;
  Ref<SceneObject> object;
  const SceneObject* objectKey;
  TweenOptions options;
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  glm::vec3 end{0.0f};  // the exact value the tween settles on
  // Includes the delay, which advance subtracts to get the running time.
  double elapsed = 0.0;
  bool begun = false;
  bool finished = false;

  glm::vec3 current() const {
    const Transform& t = object->transform();
    switch (kind) {
      case Kind::Move:
        return options.islocal ? t.localPosition() : t.position();
      case Kind::Scale:
        return t.localScale();
      case Kind::Rotate:
        return options.islocal ? t.localEulerAngles() : t.eulerAngles();
      case Kind::Value:
        // A number has no place on the object to be read from, so the caller's start value stands.
        return from;
    }
    return {};
  }

  void apply(glm::vec3 value, bool last) {
    Transform& t = object->transform();
    switch (kind) {
      case Kind::Move:
        options.islocal ? t.setLocalPosition(value) : t.setPosition(value);
        break;
      case Kind::Scale:
        t.setLocalScale(value);
        break;
      case Kind::Rotate:
        options.islocal ? t.setLocalEulerAngles(last ? end : value) : t.setEulerAngles(last ? end : value);
        break;
      case Kind::Value: {
        SceneObject* target = options.onupdatetarget ? options.onupdatetarget.get() : object.get();
        // valueTo fills all three components with the number, so x alone carries it. Without a
        // method name the tween just runs out its time.
        if (target && !options.onupdate.empty()) target->sendMessage(options.onupdate, value.x);
        break;
      }
    }
  }
};

Tweens::Tweens() = default;

Tweens::~Tweens() = default;

void Tweens::add(std::unique_ptr<Active> tween) {
  // Number tweens are exempt, so one object can animate several at once. A replaced tween is
  // skipped from then on, without its completion message.
  if (tween->kind != Kind::Value) {
    for (auto& other : active_) {
      if (other->objectKey == tween->objectKey && other->kind == tween->kind) other->finished = true;
    }
  }
  active_.push_back(std::move(tween));
}

// The start is left at zero here and read by advance once the delay is over, so movement in the
// meantime counts. scaleTo and rotateTo work the same way.
void Tweens::moveTo(SceneObject& object, glm::vec3 position, TweenOptions options) {
  add(std::unique_ptr<Active>(
      new Active{Kind::Move, &object, &object, std::move(options), {}, position, position}));
}

void Tweens::scaleTo(SceneObject& object, glm::vec3 scale, TweenOptions options) {
  add(std::unique_ptr<Active>(
      new Active{Kind::Scale, &object, &object, std::move(options), {}, scale, scale}));
}

void Tweens::rotateTo(SceneObject& object, glm::vec3 eulerDegrees, TweenOptions options) {
  add(std::unique_ptr<Active>(
      new Active{Kind::Rotate, &object, &object, std::move(options), {}, eulerDegrees, eulerDegrees}));
}

void Tweens::valueTo(SceneObject& object, float from, float to, TweenOptions options) {
  add(std::unique_ptr<Active>(new Active{Kind::Value, &object, &object, std::move(options), glm::vec3(from),
                                         glm::vec3(to), glm::vec3(to)}));
}

// Leaves the object at the value reached so far; the entry goes away in the next advance.
void Tweens::stop(const SceneObject& object) {
  for (auto& t : active_) {
    if (t->objectKey == &object) t->finished = true;
  }
}

std::size_t Tweens::count(const SceneObject& object) const {
  return static_cast<std::size_t>(std::count_if(active_.begin(), active_.end(), [&](const auto& t) {
    return !t->finished && t->object && t->objectKey == &object;
  }));
}

std::size_t Tweens::count() const {
  return static_cast<std::size_t>(
      std::count_if(active_.begin(), active_.end(), [](const auto& t) { return !t->finished && t->object; }));
}

void Tweens::advance(float deltaSeconds) {
  // Completion callbacks may start new tweens; those begin counting on the next frame.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Refers to the heap object, so it stays valid when a callback's new tween makes active_
    // reallocate.
    Active& t = *active_[i];
    if (t.finished || !t.object) continue;
    t.elapsed += deltaSeconds;
    if (!timeReached(t.elapsed, t.options.delay)) continue;
    if (!t.begun) {
      t.begun = true;
      if (t.kind != Kind::Value) t.from = t.current();
      if (t.kind == Kind::Rotate) t.to = shortestEulerTarget(t.from, t.end);
    }
    // Time beyond the delay counts at once: with a delay of 0.1 and steps of 0.04, the third step
    // has elapsed 0.12 and run 0.02, which is 0.04 of a 0.5 s tween.
    const double run = t.elapsed - t.options.delay;
    // A time of zero or less finishes on the first step, which also avoids dividing by it below.
    const bool last = t.options.time <= 0.0f || timeReached(run, t.options.time);
    const float f = last ? 1.0f : easeFraction(t.options.ease, static_cast<float>(run / t.options.time));
    // The last step uses end, not to, so the result is free of rounding and a rotation gets the
    // caller's angles rather than an equivalent such as 370.
    t.apply(last ? t.end : t.from + (t.to - t.from) * f, last);
    if (!last) continue;
    // Set before the message, so count already leaves this tween out inside the callback.
    t.finished = true;
    if (!t.options.oncomplete.empty()) {
      SceneObject* target = t.options.oncompletetarget ? t.options.oncompletetarget.get() : t.object.get();
      if (target) target->sendMessage(t.options.oncomplete, t.options.oncompleteparams);
    }
  }
  std::erase_if(active_, [](const auto& t) { return t->finished || !t->object; });
}

}  // namespace bloc
