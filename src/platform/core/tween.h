#pragma once
// The tween facility: moves, scales and turns scene objects or animates a number over time,
// with the usual ease curves and completion callbacks named by method.
//
//   engine.tweens().scaleTo(panel, glm::vec3(1), {.time = 0.35f, .ease = Ease::easeOutBack});

#include <any>
#include <cstddef>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace bloc {

class SceneObject;

enum class Ease { linear, easeOutBack, easeInBack, easeOutElastic, easeOutExpo };

// Eased fraction of the way for a linear fraction `t` in [0, 1]; back and elastic curves
// overshoot on the way.
float easeFraction(Ease ease, float t);

struct TweenOptions {
  float time = 1.0f;
  float delay = 0.0f;
  Ease ease = Ease::easeOutExpo;
  // Positions and rotations relative to the parent instead of world ones.
  bool islocal = false;
  // Called on the components of `oncompletetarget` (the tweened object when empty).
  std::string oncomplete;
  Ref<SceneObject> oncompletetarget;
  std::any oncompleteparams;
  // For number tweens: called with each new value on `onupdatetarget` (the tweened object when
  // empty).
  std::string onupdate;
  Ref<SceneObject> onupdatetarget;
};

class Tweens {
 public:
  Tweens();
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // A new move, scale or rotation of an object replaces the one it already has of that kind.
  void moveTo(SceneObject& object, glm::vec3 position, TweenOptions options = {});
  void scaleTo(SceneObject& object, glm::vec3 scale, TweenOptions options = {});
  void rotateTo(SceneObject& object, glm::vec3 eulerDegrees, TweenOptions options = {});
  void valueTo(SceneObject& object, float from, float to, TweenOptions options = {});

  void stop(const SceneObject& object);
  std::size_t count(const SceneObject& object) const;
  std::size_t count() const;

  // Frame stage: advances every tween by the frame's time.
  void advance(float deltaSeconds);

 private:
  struct Active;
  void add(std::unique_ptr<Active> tween);

  std::vector<std::unique_ptr<Active>> active_;
};

}  // namespace bloc
