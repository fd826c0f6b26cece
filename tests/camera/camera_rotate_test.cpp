// The orbit camera on the fixed clock, driven by mouse, wheel and keys.

#include "camera/camera_rotate.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"

namespace bloc {
namespace {

// Holds a target at the origin and a camera 5 units behind it on z, looking along +z, so the orbit
// starts at distance 5 with no yaw. The frame helper passes its events in before it steps the
// engine, so events of one list land in the same frame.
class CameraRotateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Input is static state shared by the tests, so it is cleared both before and after a test.
    Input::reset();
    Input::setScreenSize(1080, 1920);
    engine.setInputStage([] { Input::beginFrame(); });
    target = &engine.createObject("Target");
    camera = &engine.createObject("Camera");
    camera->transform().setPosition({0, 0, -5});
    Engine::BuildScope build(engine);
    orbit = &camera->addComponent<CameraRotate>();
    orbit->targetObject = target;
  }
  void TearDown() override { Input::reset(); }

  void frame(const std::vector<InputEvent>& events = {}) {
    for (const InputEvent& e : events) Input::handleEvent(e);
    engine.frame(engine.fixedStep());
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }
  // Presses the left button, then drags it by (dx, dy) pixels on the next frame.
  void drag(float dx, float dy) {
    // No release is sent, so the button stays down after the helper returns, and pointer carries
    // over to the next drag.
    frame({InputEvent::mouseDown(kMouseLeft, pointer)});
    pointer += glm::vec2(dx, dy);
    frame({InputEvent::mouseMove(pointer)});
  }
  float distanceToTarget() const {
    return glm::distance(camera->transform().position(), target->transform().position());
  }

  Engine engine;
  SceneObject* target = nullptr;
  SceneObject* camera = nullptr;
  CameraRotate* orbit = nullptr;
  glm::vec2 pointer{540, 960};
};

TEST_F(CameraRotateTest, StartsFromTheCamerasPose) {
  camera->transform().setEulerAngles({30, 90, 0});
  orbit->Init();
  EXPECT_NEAR(orbit->xDeg, 90.0f, 1e-3f);
  EXPECT_NEAR(orbit->yDeg, 30.0f, 1e-3f);
  EXPECT_EQ(orbit->currentDistance, 5.0f);
  EXPECT_EQ(orbit->desiredDistance, 5.0f);
  EXPECT_EQ(orbit->rotation, camera->transform().rotation());
  // The camera looks along its local z, so the orbit position is the target, here the origin,
  // minus 5 units of that direction.
  const glm::vec3 expected = -(camera->transform().rotation() * glm::vec3(0, 0, 1) * 5.0f);
  EXPECT_NEAR(glm::distance(orbit->position, expected), 0.0f, 1e-5f);
}

TEST(CameraRotateTarget, IsMadeInFrontOfTheCameraWhenMissing) {
  Engine engine;
  SceneObject& camera = engine.createObject("Camera");
  camera.transform().setPosition({1, 2, 3});
  camera.transform().setEulerAngles({0, 90, 0});
  CameraRotate& orbit = camera.addComponent<CameraRotate>();
  engine.frame(0.02);
  ASSERT_TRUE(orbit.targetObject);
  EXPECT_EQ(orbit.targetObject->name(), "Cam Target");
  // A yaw of 90 degrees turns forward to +x, and 5 units ahead of (1, 2, 3) is (6, 2, 3).
  EXPECT_NEAR(glm::distance(orbit.targetObject->transform().position(), glm::vec3(6, 2, 3)), 0.0f, 1e-5f);
}

TEST(CameraRotateTarget, ATargetSetRightAfterAddingLeavesNoStandIn) {
  Engine engine;
  SceneObject& camera = engine.createObject("Camera");
  SceneObject& model = engine.createObject("Model");
  model.transform().setPosition({0, 0, 12});
  CameraRotate& orbit = camera.addComponent<CameraRotate>();
  // Set after addComponent but before the first frame, which is early enough to keep a "Cam
  // Target" from being made. The model lies at z = 12 and the orbit position 5 units short of it,
  // at 7.
  orbit.targetObject = &model;
  engine.frame(0.02);
  EXPECT_EQ(engine.find("Cam Target"), nullptr);
  EXPECT_EQ(orbit.targetObject.get(), &model);
  EXPECT_NEAR(glm::distance(orbit.position, glm::vec3(0, 0, 7)), 0.0f, 1e-4f) << "orbits the model";
}

TEST(CameraRotateClampAngle, WrapsOnceThenClamps) {
  // Beyond plus or minus 360 one turn is taken off, then the range applies: -370 becomes -10, and
  // 720 becomes 360 rather than 0. Exactly 360 is left as it is.
  const struct {
    float angle, min, max, result;
  } cases[] = {{-370, -80, 80, -10}, {370, -400, 400, 10}, {-361, -1000, 1000, -1}, {720, -1000, 1000, 360},
               {-90, -80, 80, -80},  {100, -80, 80, 80},   {45, -80, 80, 45},       {360, -80, 400, 360}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(CameraRotate::ClampAngle(c.angle, c.min, c.max), c.result) << c.angle;
  }
}

TEST_F(CameraRotateTest, PitchStopsAtItsLimitWhileYawHasNone) {
  frame();
  drag(1000, -500);  // Mouse X 100, Mouse Y -50: 400 degrees of yaw, 200 of pitch
  EXPECT_FLOAT_EQ(orbit->xDeg, 400.0f);
  EXPECT_FLOAT_EQ(orbit->yDeg, 80.0f);
  // Mouse Y 100 is -400 degrees: 80 - 400 = -320, held at -80.
  drag(0, 1000);
  EXPECT_FLOAT_EQ(orbit->yDeg, -80.0f);
  // The camera turns a tenth of the way per frame toward the dragged rotation.
  const glm::quat before = camera->transform().rotation();
  frame({InputEvent::mouseMove(pointer)});
  const glm::quat desired = quatFromEuler({-80, 400, 0});
  // q and -q are the same rotation; the sign nearer to before makes the blend take the short way
  // round.
  const glm::quat toward = glm::dot(before, desired) < 0 ? -desired : desired;
  const glm::quat expected = glm::normalize(before * 0.9f + toward * 0.1f);
  EXPECT_NEAR(std::abs(glm::dot(camera->transform().rotation(), expected)), 1.0f, 1e-6f);
}

TEST_F(CameraRotateTest, TheWheelKeepsTheDistanceInItsRangeAndEasesTowardIt) {
  frame();
  frame({InputEvent::mouseWheel({0, 100})});
  EXPECT_FLOAT_EQ(orbit->desiredDistance, 0.6f);
  // A tenth of the gap is closed per frame: 5 - 0.44 = 4.56 after the first. The gap shrinks to
  // 0.9 of itself each time, so 200 frames leave far less than the tolerance below.
  EXPECT_FLOAT_EQ(orbit->currentDistance, 5.0f + (0.6f - 5.0f) * 0.1f);
  EXPECT_NEAR(distanceToTarget(), orbit->currentDistance, 1e-4f);
  frames(200);
  EXPECT_NEAR(orbit->currentDistance, 0.6f, 1e-4f);

  frame({InputEvent::mouseWheel({0, -1000})});
  EXPECT_FLOAT_EQ(orbit->desiredDistance, 20.0f);
  const float before = orbit->currentDistance;
  frame();
  EXPECT_FLOAT_EQ(orbit->currentDistance, before + (20.0f - before) * 0.1f);
}

TEST_F(CameraRotateTest, ModifiedMiddleDragZoomsWithoutTurning) {
  frame();
  frame({InputEvent::keyDown(Key::LeftAlt), InputEvent::keyDown(Key::LeftControl),
         InputEvent::mouseDown(kMouseMiddle, pointer)});
  // Taken with the keys and the button already down, so the checks cover the drag frame alone. Its
  // 30 pixels sideways would turn the view in a plain drag.
  const float yaw = orbit->xDeg;
  const float idle = orbit->idleTimer;
  const glm::quat rotation = camera->transform().rotation();
  frame({InputEvent::mouseMove(pointer + glm::vec2(30, 10))});  // Mouse Y 1: a tenth closer
  EXPECT_FLOAT_EQ(orbit->desiredDistance, 4.5f);
  EXPECT_EQ(orbit->xDeg, yaw);
  EXPECT_EQ(orbit->idleTimer, idle);
  EXPECT_EQ(camera->transform().rotation(), rotation);
}

TEST_F(CameraRotateTest, AutomaticOrbitStartsOnThe51stIdleFrameAndRampsUp) {
  frames(50);
  EXPECT_EQ(orbit->xDeg, 0.0f);
  frame();
  EXPECT_GT(orbit->xDeg, 0.0f);
  EXPECT_FLOAT_EQ(orbit->idleSmooth, 0.0001f);
  // The first step is 0.0001, which at a constant rate would need 10000 frames to reach 1; the
  // steps grow, and the ramp is complete on the 788th frame after the first.
  frames(787);
  EXPECT_LT(orbit->idleSmooth, 1.0f);
  frame();
  EXPECT_EQ(orbit->idleSmooth, 1.0f);
  const float yaw = orbit->xDeg;
  frame();
  EXPECT_NEAR(orbit->xDeg - yaw, 0.2f, 1e-5f);
}

TEST_F(CameraRotateTest, TouchingAgainWithin50FramesNeverStartsTheOrbit) {
  for (int round = 0; round < 6; ++round) {
    // The release frame and the 49 that follow make at most 50 without a press, one short of the
    // start. Six rounds exceed 50 frames in total, so the count has to begin anew on a touch.
    frames(49);
    frame({InputEvent::mouseDown(kMouseLeft, pointer)});
    frame({InputEvent::mouseUp(kMouseLeft, pointer)});
  }
  EXPECT_EQ(orbit->xDeg, 0.0f);
  EXPECT_EQ(orbit->idleSmooth, 0.0f);
}

TEST_F(CameraRotateTest, SwitchedOffOrbitStillEasesToTheDesiredRotation) {
  orbit->rotateOnOff = 0;
  frame();
  orbit->xDeg = 90;
  frame();
  // With the orbit switched off a frame covers a fifth of the way, twice the tenth taken after a
  // drag.
  EXPECT_NEAR(
      std::abs(glm::dot(camera->transform().rotation(),
                        glm::normalize(glm::quat(1, 0, 0, 0) * 0.8f + quatFromEuler({0, 90, 0}) * 0.2f))),
      1.0f, 1e-6f);
  frames(300);
  EXPECT_EQ(orbit->xDeg, 90.0f);
  EXPECT_NEAR(std::abs(glm::dot(camera->transform().rotation(), quatFromEuler({0, 90, 0}))), 1.0f, 1e-6f);
  // Orbiting the target: the camera now looks at it from its left.
  EXPECT_NEAR(glm::distance(camera->transform().position(), glm::vec3(-5, 0, 0)), 0.0f, 1e-3f);
}

TEST_F(CameraRotateTest, ReenablingRestartsFromWhereTheCameraIs) {
  frame();
  frame({InputEvent::mouseWheel({0, 5})});
  orbit->setEnabled(false);
  camera->transform().setEulerAngles({0, 90, 0});
  orbit->setEnabled(true);
  // Checked without a frame in between: enabling itself reads the yaw from the camera and puts
  // both distances back to 5, whatever the wheel had asked for.
  EXPECT_NEAR(orbit->xDeg, 90.0f, 1e-3f);
  EXPECT_EQ(orbit->desiredDistance, 5.0f);
  EXPECT_EQ(orbit->currentDistance, 5.0f);
}

}  // namespace
}  // namespace bloc
