#pragma once
// A live scene with an event system and a canvas on a known screen, and a finger to poke it
// with. Input is process-wide: every scene starts and ends it clean, one scene at a time.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace bloc::test {

class UiScene {
 public:
  static constexpr double kStep = 1.0 / 60.0;

  UiScene() {
    Input::reset();
    Input::setScreenSize(1080, 1920);
    engine.setInputStage([] { Input::beginFrame(); });
    events = &engine.createObject("EventSystem").addComponent<EventSystem>();
    canvasObject = &engine.createObject("Canvas");
    canvas = &canvasObject->addComponent<Canvas>();
  }
  virtual ~UiScene() {
    Input::reset();
    Input::setScreenSize(1080, 1920);
  }

  // A widget with an image, centred on its anchors unless told otherwise.
  SceneObject& widget(const std::string& name, SceneObject& parent, glm::vec2 position, glm::vec2 size) {
    SceneObject& object = parent.createChild(name);
    RectTransform::of(object).set(glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), position, size);
    object.addComponent<Image>();
    return object;
  }
  SceneObject& widget(const std::string& name, glm::vec2 position, glm::vec2 size) {
    return widget(name, *canvasObject, position, size);
  }

  // Canvas units are pixels on the default screen, with the canvas centre at (540, 960).
  static glm::vec2 screenPoint(glm::vec2 fromCentre) { return glm::vec2(540.0f, 960.0f) + fromCentre; }

  void frame() { engine.frame(kStep); }
  void down(glm::vec2 at) {
    Input::handleEvent(InputEvent::fingerDown(7, at));
    frame();
  }
  void moveTo(glm::vec2 at) {
    Input::handleEvent(InputEvent::fingerMove(7, at));
    frame();
  }
  void up(glm::vec2 at) {
    Input::handleEvent(InputEvent::fingerUp(7, at));
    frame();
  }
  // Moves in equal steps, one frame each.
  void dragTo(glm::vec2 from, glm::vec2 to, int steps) {
    for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * (static_cast<float>(i) / steps));
  }
  void tap(glm::vec2 at) {
    down(at);
    up(at);
  }

  Engine engine;
  EventSystem* events = nullptr;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

class UiTest : public ::testing::Test, public UiScene {};

}  // namespace bloc::test
