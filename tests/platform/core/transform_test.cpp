/*
 * Pins down the rotation and parenting rules of scene transforms by comparing results with
 * hand-worked points and with plain glm rotations. The Euler tests take angles in degrees to a
 * quaternion and back. The transform tests build small object trees in an Engine, set a pose
 * through either local or world values and read it back through the other. Steps within a test
 * build on the pose left by the step before, so their order matters.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"

namespace bloc {
namespace {

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation, whatever the sign of the quaternion.
void expectSameRotation(glm::quat a, glm::quat b) {
  // The dot product of two unit quaternions is the cosine of half the angle between them, so a
  // slack of 1e-5 still accepts rotations about half a degree apart.
  EXPECT_NEAR(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f, 1e-5f);
}

TEST(EulerAngles, TurnAboutZThenXThenY) {
  // Each single-axis turn of 90 degrees moves the axes the left-handed way.
  expectNear(quatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
  expectNear(quatFromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
  expectNear(quatFromEuler({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
  // z first, then x, then y: x=90 then y=90 differs from the other order.
  const glm::vec3 forward(0, 0, 1);
  // With x first, forward goes to (0, -1, 0) and the turn about y leaves it there. With y first it
  // would go to (1, 0, 0) and stay there, so a swapped order cannot pass.
  const glm::quat zxy = quatFromEuler({90, 90, 0});
  expectNear(zxy * forward, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) *
                                (glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)) * forward));
  // Three different angles on a vector with three different components show up a swapped axis or
  // order that right angles could hide.
  expectNear(quatFromEuler({30, 40, 50}) * glm::vec3(1, 2, 3),
             glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)) *
                 (glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)) *
                  (glm::angleAxis(glm::radians(50.0f), glm::vec3(0, 0, 1)) * glm::vec3(1, 2, 3))));
}

TEST(EulerAngles, RoundTripIntoZeroTo360) {
  struct Case {
    glm::vec3 in;
    glm::vec3 out;
  } cases[] = {
      {{10, 20, 30}, {10, 20, 30}},     {{-10, -20, -30}, {350, 340, 330}}, {{0, 370, 0}, {0, 10, 0}},
      {{45, 200, 300}, {45, 200, 300}}, {{90, 30, 0}, {90, 30, 0}},  // straight down: z folds into y
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    const glm::vec3 euler = eulerFromQuat(quatFromEuler(c.in));
    // The tolerance is in degrees here, and a hundred times looser than the default.
    expectNear(euler, c.out, 1e-2f);
    expectSameRotation(quatFromEuler(euler), quatFromEuler(c.in));
  }
}

TEST(Transform, WorldAndLocalAgreeThroughAParentChain) {
  Engine engine;
  SceneObject& root = engine.createObject("root");
  root.transform().setLocal({1, 2, 3}, quatFromEuler({0, 90, 0}), {2, 2, 2});
  SceneObject& child = root.createChild("child");
  child.transform().setLocalPosition({1, 0, 0});

  // Scaled by 2, then turned 90 degrees about y: local +x points along world -z.
  expectNear(child.transform().position(), {1, 2, 1});
  expectNear(child.transform().lossyScale(), {2, 2, 2});

  // Setting the world position has to solve for the local one: (5, 5, 5) less the root's (1, 2, 3)
  // is (4, 3, 2), turned back about y it is (-2, 3, 4), and halved it is (-1, 1.5, 2).
  child.transform().setPosition({5, 5, 5});
  expectNear(child.transform().position(), {5, 5, 5});
  expectNear(root.transform().inverseTransformPoint({5, 5, 5}), child.transform().localPosition());

  // Moving the parent moves the cached world pose of the child with it.
  root.transform().setLocalPosition({0, 0, 0});
  // The local position is unchanged, so the world position is the scaled and turned offset alone,
  // without the root's former (1, 2, 3).
  expectNear(child.transform().position(), {4, 3, 2});

  child.transform().setRotation(quatFromEuler({0, 0, 45}));
  expectSameRotation(child.transform().rotation(), quatFromEuler({0, 0, 45}));
  expectSameRotation(root.transform().rotation() * child.transform().localRotation(),
                     quatFromEuler({0, 0, 45}));
}

TEST(Transform, ReparentingKeepsWorldPoseOrLocalValues) {
  Engine engine;
  SceneObject& a = engine.createObject("a");
  a.transform().setLocal({10, 0, 0}, quatFromEuler({0, 0, 90}), {1, 1, 1});
  SceneObject& b = engine.createObject("b");
  b.transform().setLocal({0, 5, 0}, quatFromEuler({0, 45, 0}), {3, 3, 3});
  SceneObject& moved = engine.createObject("moved");
  moved.transform().setLocal({1, 2, 3}, quatFromEuler({10, 20, 30}), {1, 1, 1});

  // With true the world pose is kept and the local values are worked out anew: under a parent
  // scaled by 3 the local scale has to become a third.
  moved.setParent(&b, true);
  expectNear(moved.transform().position(), {1, 2, 3});
  expectSameRotation(moved.transform().rotation(), quatFromEuler({10, 20, 30}));
  expectNear(moved.transform().lossyScale(), {1, 1, 1});

  // With false the local values worked out under b are carried over as they are, so the world pose
  // changes to wherever a puts them.
  moved.setParent(&a, false);
  expectNear(moved.transform().localPosition(), b.transform().inverseTransformPoint({1, 2, 3}));
  expectNear(moved.transform().position(), a.transform().transformPoint(moved.transform().localPosition()));

  moved.setParent(nullptr, true);
  EXPECT_EQ(moved.parent(), nullptr);
  EXPECT_EQ(a.childCount(), 0u);
}

TEST(Transform, RotateAroundAndLookAt) {
  Engine engine;
  SceneObject& o = engine.createObject("o");
  o.transform().setPosition({1, 0, 0});
  // A turn about a point moves the object along the circle and also turns it, so forward goes from
  // +z to +x.
  o.transform().rotateAround({0, 0, 0}, {0, 1, 0}, 90);
  expectNear(o.transform().position(), {0, 0, -1});
  expectNear(o.transform().forward(), {1, 0, 0});

  // The object is now at (0, 0, -1), which makes the way to the target (0, 0, 11) before
  // normalizing.
  o.transform().lookAt({0, 0, 10});
  expectNear(o.transform().forward(), glm::normalize(glm::vec3(0, 0, 11)));
}

}  // namespace
}  // namespace bloc
