#pragma once
// A play view to look at: the main camera with its controller at the origin, and a group in
// front of it whose centre marker sits off the group's own origin, so a turn about the wrong
// point shows. Fingers are driven between fixed-step frames.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "camera/camera_pan.h"
#include "level/global_values.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_fixture.h"

namespace bloc::test {

// Stands in for the play controller: what is turned and about which point.
struct ModelView final : Component, CameraSubject {
  Ref<SceneObject> requiredGroup;
  Ref<SceneObject> center;
  SceneObject* turnedObject() const override { return requiredGroup.get(); }
  SceneObject* turnPivot() const override { return center.get(); }
};

class CameraPanScene : public ::testing::Test, public UiScene {
 protected:
  static constexpr glm::vec3 kGroupPosition{0.0f, 0.0f, 10.0f};
  static constexpr glm::vec3 kPivot{1.0f, 0.0f, 10.0f};
  static constexpr glm::vec3 kFace{0.0f, 0.0f, 9.0f};  // the group's side that faces the camera

  CameraPanScene() {
    Input::setGestureEmulation(true);
    cameraObject = &engine.createObject("Main Camera");
    cameraObject->tag = "MainCamera";
    camera = &cameraObject->addComponent<Camera>();
    view = &cameraObject->addComponent<ModelView>();
    pan = &cameraObject->addComponent<CameraPan>();
    pan->panSpeed = 0.01f;
    pan->cameraPositionBounds = {5, 8};
    pan->zoomSpeedTouch = 0.25f;
    pan->zoomSpeedMouse = 20.0f;
    pan->cameraZoomBounds = {20, 90};
    pan->rotationSpeed = 0.5f;
    pan->cam = camera;
    pan->gameManager = view;

    group = &engine.createObject("0");
    group->transform().setPosition(kGroupPosition);
    SceneObject& marker = group->createChild("Center");
    marker.transform().setPosition(kPivot);
    face = &group->createChild("Face");
    face->transform().setPosition(kFace);
    view->requiredGroup = group;
    view->center = &marker;
  }
  ~CameraPanScene() override {
    GlobalValues::isPanelOpen = false;
    Input::setGestureEmulation(true);
  }

  glm::vec3 cameraPosition() const { return cameraObject->transform().position(); }

  // Fingers 1 and 2 (touch 0 and touch 1) go down, one frame.
  void put(std::vector<glm::vec2> positions) {
    fingers = std::move(positions);
    for (std::size_t i = 0; i < fingers.size(); ++i)
      Input::handleEvent(InputEvent::fingerDown(i + 1, fingers[i]));
    frame();
  }
  void addFinger(glm::vec2 position) {
    fingers.push_back(position);
    Input::handleEvent(InputEvent::fingerDown(fingers.size(), position));
    frame();
  }
  // Moves each finger by its offset (none for a missing one), one frame.
  void move(std::vector<glm::vec2> offsets) {
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      if (offsets[i] == glm::vec2(0.0f)) continue;
      fingers[i] += offsets[i];
      Input::handleEvent(InputEvent::fingerMove(i + 1, fingers[i]));
    }
    frame();
  }
  // The last finger lifts where it is: its frame up, then the frame it is gone.
  void liftLast() {
    Input::handleEvent(InputEvent::fingerUp(fingers.size(), fingers.back()));
    fingers.pop_back();
    frame();
    frame();
  }
  void liftAll() {
    for (std::size_t i = 0; i < fingers.size(); ++i)
      Input::handleEvent(InputEvent::fingerUp(i + 1, fingers[i]));
    frame();
    frame();
  }

  // The turn the group should have made for a drag whose applied steps add up to these pixels
  // (only one axis at a time: steps about both axes do not commute).
  glm::quat turnFor(float xPixels, float yPixels) const {
    const float speed = pan->rotationSpeed;
    return glm::angleAxis(glm::radians(-speed * yPixels), glm::vec3(-1, 0, 0)) *
           glm::angleAxis(glm::radians(-speed * xPixels), glm::vec3(0, 1, 0));
  }
  // The group turned by `turn` about the centre marker: its rotation and where it went.
  void expectTurned(const glm::quat& turn) const {
    EXPECT_NEAR(std::abs(glm::dot(group->transform().rotation(), turn)), 1.0f, 1e-6f)
        << "angle " << glm::degrees(glm::angle(group->transform().rotation())) << " instead of "
        << glm::degrees(glm::angle(turn));
    const glm::vec3 expected = kPivot + turn * (kGroupPosition - kPivot);
    EXPECT_NEAR(glm::distance(group->transform().position(), expected), 0.0f, 1e-5f);
  }

  SceneObject* cameraObject = nullptr;
  Camera* camera = nullptr;
  ModelView* view = nullptr;
  CameraPan* pan = nullptr;
  SceneObject* group = nullptr;
  SceneObject* face = nullptr;
  std::vector<glm::vec2> fingers;
};

}  // namespace bloc::test
