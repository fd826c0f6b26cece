/*
 * Turns each frame's touches into a turn of the subject, a zoom or a pan. update hands over to
 * HandleTouch, which picks the gesture by the number of fingers. State carries over between
 * frames: isRotating tells whether the start of a turn has been recorded, while isPanning,
 * percsionFactor and perviousZoomPositions serve the two-finger gestures. Zooming and panning need
 * cam, and turning needs a gameManager that implements CameraSubject; without them those steps do
 * nothing.
 */
#include "camera/camera_pan.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "level/global_values.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"

namespace bloc {
namespace {

// A finger held still for a frame has no direction: its movement counts as none at all.
glm::vec2 direction(glm::vec2 movement) {
  const float length = glm::length(movement);
  return length > 0.00001f ? movement / length : glm::vec2(0.0f);
}

// A pressed or dragged widget keeps the fingers for itself.
bool widgetHoldsSelection() {
  const EventSystem* events = EventSystem::current();
  return events && events->currentSelectedGameObject();
}

}  // namespace

void CameraPan::update() {
  if (GlobalValues::isPanelOpen) return;
  HandleTouch();
}

void CameraPan::HandleTouch() {
  switch (Input::touchCount()) {
    case 2:
      // Ends the turn, so that when one finger lifts, the other starts afresh from its own
      // position instead of jumping from an old one.
      isRotating = false;
      zoomingAndPanning();
      break;
    case 1:
      rotateCharacter();
      break;
    default:
      isRotating = false;
      break;
  }
}

const CameraSubject* CameraPan::subject() const {
  // Gives null when the component does not implement CameraSubject; rotateCharacter then turns
  // nothing.
  return dynamic_cast<const CameraSubject*>(gameManager.get());
}

void CameraPan::rotateCharacter() {
  const PointerState pointer = Input::primaryPointer();
  if (!pointer.pressed || widgetHoldsSelection()) return;
  // The first frame only records where the finger is. Without it the step would be measured from
  // the end of the previous gesture.
  if (!isRotating) {
    isRotating = true;
    currentTouch = pointer.position;
    startTouch = pointer.position;
    return;
  }
  perviousTouch = currentTouch;
  currentTouch = pointer.position;
  // total only opens the dead zone, while step sets the angle. A finger that moves 2 pixels and
  // then 2 more has a total of 4, which passes the limit of 3, but turns by 2 pixels' worth.
  const glm::vec2 total = currentTouch - startTouch;
  const glm::vec2 step = currentTouch - perviousTouch;

  const CameraSubject* view = subject();
  SceneObject* turned = view ? view->turnedObject() : nullptr;
  SceneObject* pivot = view ? view->turnPivot() : nullptr;
  if (!turned || !pivot) return;
  // Measured from where the gesture began, so a tap or a resting finger never turns the group.
  const glm::vec3 centre = pivot->transform().position();
  if (std::abs(total.x) > kTurnDeadZone) {
    turned->transform().rotateAround(centre, view->turnUpright(), -rotationSpeed * step.x);
  }
  if (std::abs(total.y) > kTurnDeadZone) {
    turned->transform().rotateAround(centre, {-1.0f, 0.0f, 0.0f}, -rotationSpeed * step.y);
  }
}

void CameraPan::zoomingAndPanning() {
  if (widgetHoldsSelection()) return;
  const Touch first = Input::getTouch(0);
  const Touch second = Input::getTouch(1);
  const std::array<glm::vec2, 2> current{first.position, second.position};

  // The stored positions outlive a gesture, so on the frame the second finger lands they may
  // belong to an earlier one; comparing with them would make the view jump.
  if (second.phase != TouchPhase::Began && perviousZoomPositions) {
    const std::array<glm::vec2, 2>& previous = *perviousZoomPositions;
    const float currentDistance = glm::distance(current[0], current[1]);
    const float previousDistance = glm::distance(previous[0], previous[1]);
    // Negative when the fingers move against each other (zoom), positive when they move together
    // (pan). Zero, as with one finger at rest, changes neither the mode nor the count.
    const float agreement = glm::dot(direction(first.deltaPosition), direction(second.deltaPosition));
    if (agreement < 0.0f) {
      if (!isPanning) {
        percsionFactor = 0;
        ZoomCamera(currentDistance - previousDistance, zoomSpeedTouch);
      } else if (++percsionFactor >= 2) {
        percsionFactor = 0;
        isPanning = false;
      }
    } else if (agreement > 0.0f) {
      if (isPanning) {
        percsionFactor = 0;
        // The difference of the sums is twice the movement of the midpoint: two fingers that both
        // go 10 pixels right give 20.
        panning((current[0] + current[1]) - (previous[0] + previous[1]));
      } else if (++percsionFactor >= 2) {
        percsionFactor = 0;
        isPanning = true;
      }
    }
  }
  perviousZoomPositions = current;
}

void CameraPan::ZoomCamera(float offset, float speed) {
  if (!cam) return;
  const float fieldOfView = cam->fieldOfView;
  // At 60 degrees an offset of 10 with speed 0.1 takes off 1 degree, at 30 only half a degree. The
  // lower bound must not exceed the upper one, as std::clamp requires.
  cam->fieldOfView =
      std::clamp(fieldOfView - offset * speed * fieldOfView / 60.0f, static_cast<float>(cameraZoomBounds[0]),
                 static_cast<float>(cameraZoomBounds[1]));
}

void CameraPan::panning(glm::vec2 directionVector) {
  if (!cam) return;
  const glm::vec3 position = transform().position();
  // A narrower view shows less of the scene per pixel, so it pans more slowly.
  const glm::vec2 moved = glm::vec2(position) - directionVector * panSpeed * cam->fieldOfView / 60.0f;
  const auto boundX = static_cast<float>(cameraPositionBounds[0]);
  const auto boundY = static_cast<float>(cameraPositionBounds[1]);
  // Both bounds must be zero or more, or the clamp range would be reversed.
  transform().setPosition({std::clamp(moved.x, -boundX, boundX), std::clamp(moved.y, -boundY, boundY), 0.0f});
}

void CameraPan::HandleMouse() {
  const float wheel = Input::getAxis("Mouse ScrollWheel");
  // The left button goes first: the wheel zooms only while it is up.
  if (Input::getMouseButton(kMouseLeft)) {
    rotateCharacter();
  } else {
    isRotating = false;
    if (wheel != 0.0f) ZoomCamera(wheel, zoomSpeedMouse);
  }
  panningthroughKeys();
}

void CameraPan::panningthroughKeys() {
  // Opposite arrows cancel out, and z is kept, whereas panning sets it to 0.
  glm::vec3 position = transform().position();
  if (Input::getKey(Key::RightArrow)) position.x += kKeyPanStep;
  if (Input::getKey(Key::LeftArrow)) position.x -= kKeyPanStep;
  if (Input::getKey(Key::DownArrow)) position.y -= kKeyPanStep;
  if (Input::getKey(Key::UpArrow)) position.y += kKeyPanStep;
  transform().setPosition(position);
}

}  // namespace bloc
