/*
 * Checks how anchors, pivots, offsets and scales become screen rectangles and world positions, on
 * screens of several sizes. The canvas scales its reference area of 1080 x 1920 units to fit, and
 * widgets are placed in those units. A changed screen size or layout is followed by a frame before
 * positions are read. Moves made directly on a widget's Transform are also taken back into its
 * layout.
 */
#include <functional>

#include "platform/core/tween.h"
#include "ui_fixture.h"

namespace bloc {
namespace {

class UiLayout : public test::UiTest {};

void expectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

void expectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

struct LayoutCase {
  const char* name;
  std::function<void(RectTransform&)> place;
  Rect onReferenceScreen;  // 1080 x 1920: one pixel per unit
  Rect onNarrowScreen;     // 540 x 1200: half a pixel per unit, the canvas 1080 x 2400 units
};

TEST_F(UiLayout, AnchorsPivotAndOffsetsGiveTheScreenRectangleOnEveryScreen) {
  // The arguments of set are lower anchor, upper anchor, pivot, position and size. For the centred
  // case x is 540 - 100 = 440 and y is 960 - 50 = 910; on the narrow screen (540 - 100) / 2 = 220
  // and (1200 - 50) / 2 = 575. Where the anchors are apart the size is added to their distance, so
  // the strip's width of 0 means the full width.
  const LayoutCase cases[] = {
      {"centred",
       [](RectTransform& rt) { rt.set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}); },
       {440, 910, 200, 100},
       {220, 575, 100, 50}},
      {"lower-left corner",
       [](RectTransform& rt) { rt.set({0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}); },
       {10, 20, 100, 50},
       {5, 10, 50, 25}},
      {"upper-right corner",
       [](RectTransform& rt) { rt.set({1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}); },
       {960, 1840, 100, 50},
       {480, 1160, 50, 25}},
      {"stretched with corner insets",
       [](RectTransform& rt) {
         // With anchors in opposite corners the offsets are insets: 1080 - 5 - 5 = 1070 wide and
         // 1920 - 9 - 5 = 1906 high.
         rt.setAnchors({0, 0}, {1, 1});
         rt.setOffsetMin({5, 9});
         rt.setOffsetMax({-5, -5});
       },
       {5, 9, 1070, 1906},
       {2.5f, 4.5f, 535, 1193}},
      {"strip along the top",
       [](RectTransform& rt) { rt.set({0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {0, 300}); },
       {0, 1520, 1080, 300},
       {0, 1000, 540, 150}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& object = canvasObject->createChild(c.name);
    RectTransform& rt = RectTransform::of(object);
    c.place(rt);

    // The new size reaches the canvas and its widgets with the next frame.
    Input::setScreenSize(1080, 1920);
    frame();
    expectRect(rt.screenRect(), c.onReferenceScreen);

    Input::setScreenSize(540, 1200);
    frame();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(canvas->size(), glm::vec2(1080, 2400));
    expectRect(rt.screenRect(), c.onNarrowScreen);
  }
}

TEST_F(UiLayout, TheReferenceAreaFitsOnWideAndTallScreens) {
  struct Screen {
    int width, height;
    float scale;
    glm::vec2 units;
  };
  // The scale is the smaller of width / 1080 and height / 1920. For 1920 x 1080 that is 1080 /
  // 1920 = 0.5625, and the canvas grows sideways to 1920 / 0.5625 = 3413.333 units. For 720 x 1920
  // the width decides, and the canvas grows to 1920 / (2 / 3) = 2880 units in height.
  for (const Screen s : {Screen{1080, 1920, 1.0f, {1080, 1920}}, Screen{2160, 3840, 2.0f, {1080, 1920}},
                         Screen{1920, 1080, 0.5625f, {3413.333f, 1920}}, Screen{720, 1920, 2.0f / 3.0f, {1080, 2880}}}) {
    SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
    Input::setScreenSize(s.width, s.height);
    frame();
    EXPECT_NEAR(canvas->scaleFactor(), s.scale, 1e-5f);
    EXPECT_NEAR(canvas->size().x, s.units.x, 1e-2f);
    EXPECT_NEAR(canvas->size().y, s.units.y, 1e-2f);
    const Rect whole = RectTransform::of(*canvasObject).screenRect();
    expectRect(whole, {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)});
  }
}

TEST_F(UiLayout, CornerOffsetsAndSizeDeltaAreTwoViewsOfOneLayout) {
  SceneObject& object = canvasObject->createChild("panel");
  RectTransform& rt = RectTransform::of(object);
  // An uneven pivot, so that a corner setter that ignored it would move the opposite corner.
  rt.set({0, 0}, {1, 1}, {0.25f, 0.75f}, {0, 0}, {0, 0});
  rt.setOffsetMin({12, 25});
  EXPECT_EQ(rt.offsetMin(), glm::vec2(12, 25));
  EXPECT_EQ(rt.offsetMax(), glm::vec2(0, 0)) << "moving one corner leaves the other";
  rt.setOffsetMax({-12, -12});
  EXPECT_EQ(rt.offsetMin(), glm::vec2(12, 25));
  // Upper offset minus lower offset: -12 - 12 = -24 and -12 - 25 = -37, so the panel measures 1056
  // x 1883.
  EXPECT_EQ(rt.sizeDelta(), glm::vec2(-24, -37));
  // The local rectangle is measured from the pivot, which puts its lower-left corner at minus
  // pivot times size.
  expectRect(rt.rect(), {-0.25f * 1056, -0.75f * 1883, 1056, 1883});
  expectRect(rt.screenRect(), {12, 25, 1056, 1883});
}

TEST_F(UiLayout, ChildrenAndMeshesFollowTheirWidgetAndMovesByOthersAreKept) {
  SceneObject& button = widget("button", {100, -200}, {200, 200});
  // A 3D part shown inside the button, in front of it.
  SceneObject& part = button.createChild("part");
  // The offset is in canvas units, so at half scale it becomes (4.5, 12.5, -25); depth is scaled
  // along with the rest.
  part.transform().setLocalPosition({9, 25, -50});

  Input::setScreenSize(540, 1200);
  frame();
  const float plane = canvas->planeZ();
  expectNear(button.transform().position(), {270 + 50, 600 - 100, plane});
  expectNear(part.transform().position(), {320 + 4.5f, 500 + 12.5f, plane - 25});

  // A tween moves the widget's Transform; the layout takes the move over as its position.
  engine.tweens().moveTo(button, {400, 700, plane}, {.time = 0.1f, .ease = Ease::linear});
  // Longer than the tween's 0.1 seconds, so the move has ended.
  engine.advance(0.2);
  expectNear(button.transform().position(), {400, 700, plane});
  // The canvas centre is at (270, 600) and a unit is half a pixel: (400 - 270) / 0.5 = 260 and
  // (700 - 600) / 0.5 = 200.
  const glm::vec2 anchored = RectTransform::of(button).anchoredPosition();
  EXPECT_NEAR(anchored.x, 260, 1e-3f);
  EXPECT_NEAR(anchored.y, 200, 1e-3f);
  // ...and keeps it relative to the anchors when the screen changes.
  Input::setScreenSize(1080, 1920);
  frame();
  EXPECT_NEAR(button.transform().position().x, 540 + 260, 1e-3f);
  EXPECT_NEAR(button.transform().position().y, 960 + 200, 1e-3f);
}

TEST_F(UiLayout, ScaledAndTurnedWidgetsReportTheirWorldCorners) {
  SceneObject& badge = widget("badge", {0, 0}, {200, 100});
  RectTransform& rt = RectTransform::of(badge);
  rt.setPivot({0, 0});
  badge.transform().setLocalScale(glm::vec3(0.5f));
  frame();
  // The pivot stays on the anchors: the lower-left corner is at the canvas centre.
  expectRect(rt.screenRect(), {540, 960, 100, 50});

  // The upper-right corner lies (100, 50) from the pivot after scaling, and a quarter turn to the
  // left makes that (-50, 100). The corners are right without another frame.
  badge.transform().setLocalEulerAngles({0, 0, 90});
  const auto corners = rt.worldCorners();
  // Turned a quarter to the left about its lower-left corner.
  expectNear(corners[2], {540 - 50, 960 + 100, canvas->planeZ()});
  // The turned badge covers x 490 to 540 and y 960 to 1060. The second point lies inside the
  // rectangle as it was before the turn, so a test that ignored the rotation would get both wrong.
  EXPECT_TRUE(rt.containsScreenPoint({520, 1000}));
  EXPECT_FALSE(rt.containsScreenPoint({560, 970}));
}

}  // namespace
}  // namespace bloc
