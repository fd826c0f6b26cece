// The model's frame on the play view's screen.

#include "authoring/editor_fixture.h"
#include "platform/render/box_collider.h"

namespace bloc {
namespace {

using test::group;
using test::modelOf;
using test::near;
using test::part;

// Four unit boxes, each the extreme of one side; the right one is stretched to twice its width.
AuthoringModel crossModel() {
  AuthoringPart right = part("right", {4, 1, 20});
  right.scale = {2, 1, 1};
  return modelOf("cross", {group("a", {part("left", {-3, 0, 20}), right}),
                           group("b", {part("top", {0, 5, 20}), part("bottom", {0, -4, 20})})});
}
constexpr glm::vec3 kRight{6, 1.5f, 20.5f};  // max corner (5, 1.5, 20.5) + half its width
constexpr glm::vec3 kLeft{-4, -0.5f, 19.5f};
constexpr glm::vec3 kTop{0.5f, 6, 20.5f};
constexpr glm::vec3 kBottom{-0.5f, -5, 19.5f};

class EditorBoundary : public test::EditorTest {
 protected:
  SceneObject& frame() { return *root().child(root().childCount() - 1); }
  glm::vec3 marker(std::size_t i) { return frame().child(i)->transform().position(); }

  // A boundary template with the markers at these world positions.
  SceneObject& templateAt(glm::vec3 r, glm::vec3 l, glm::vec3 t, glm::vec3 b) {
    SceneObject& made = engine.createTemplate("Frame");
    for (glm::vec3 at : {r, l, t, b}) made.createChild("marker").transform().setPosition(at);
    return made;
  }
};

TEST_F(EditorBoundary, MarkersGoHalfAPartBeyondTheExtremePartsOnScreen) {
  Editor& tool = build(crossModel());
  tool.assignComponents();
  tool.setBoundary(true);
  ASSERT_EQ(root().childCount(), 3u);
  EXPECT_EQ(frame().name(), "Boundary");
  EXPECT_EQ(frame().transform().localPosition(), glm::vec3(0));
  EXPECT_EQ(frame().transform().localRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(near(marker(0), kRight));
  EXPECT_TRUE(near(marker(1), kLeft));
  EXPECT_TRUE(near(marker(2), kTop));
  EXPECT_TRUE(near(marker(3), kBottom));
}

TEST_F(EditorBoundary, TemplateMarkersFartherOutThanEveryPartStay) {
  Editor& tool = build(crossModel());
  const glm::vec3 r{100, 0, 20}, l{-100, 0, 20}, t{0, 100, 20}, b{0, -100, 20};
  tool.boundary = &templateAt(r, l, t, b);
  tool.assignComponents();
  tool.setBoundary(true);
  EXPECT_TRUE(near(marker(0), r));
  EXPECT_TRUE(near(marker(1), l));
  EXPECT_TRUE(near(marker(2), t));
  EXPECT_TRUE(near(marker(3), b));
}

TEST_F(EditorBoundary, APartLevelWithATemplateMarkerDoesNotMoveIt) {
  Editor& tool = build(crossModel());
  // Exactly on the right part's max corner and the left part's min corner: equal is not beyond.
  const glm::vec3 r{5, 1.5f, 20.5f}, l{-3.5f, -0.5f, 19.5f};
  tool.boundary = &templateAt(r, l, {0, -kMarkerReach, 1}, {0, kMarkerReach, 1});
  tool.assignComponents();
  tool.setBoundary(true);
  EXPECT_TRUE(near(marker(0), r));
  EXPECT_TRUE(near(marker(1), l));
  EXPECT_TRUE(near(marker(2), kTop));
  EXPECT_TRUE(near(marker(3), kBottom));
}

TEST_F(EditorBoundary, MeasuringAgainStartsFromTheTemplateNotFromTheOldMarkers) {
  Editor& tool = build(crossModel());
  tool.assignComponents();
  tool.setBoundary(true);
  // Old markers far out would win every comparison if they were the starting points.
  frame().child(0)->transform().setPosition({1000, 0, 20});
  frame().child(2)->transform().setPosition({0, 1000, 20});
  partAt(0, 1).transform().setPosition({2, 1, 20});
  tool.setBoundary(false);
  ASSERT_EQ(root().childCount(), 3u);
  EXPECT_TRUE(near(marker(0), {4, 1.5f, 20.5f}));
  EXPECT_TRUE(near(marker(1), kLeft));
  EXPECT_TRUE(near(marker(2), kTop));
  EXPECT_TRUE(near(marker(3), kBottom));
}

TEST_F(EditorBoundary, TheFrameIsNotMeasuredAsAGroup) {
  Editor& tool = build(crossModel());
  tool.assignComponents();
  tool.setBoundary(true);
  // A part inside the frame object would move the right marker if the frame counted as a group.
  SceneObject& stray = frame().createChild("stray");
  stray.transform().setPosition({50, 0, 20});
  stray.addComponent<BoxCollider>(glm::vec3(0), glm::vec3(1));
  tool.setBoundary(false);
  EXPECT_TRUE(near(marker(0), kRight));
}

}  // namespace
}  // namespace bloc
