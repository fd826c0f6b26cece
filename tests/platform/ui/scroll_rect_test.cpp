#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

namespace bloc {
namespace {

struct DragCount : Component, DragHandler {
  int begins = 0, drags = 0, ends = 0;
  void onBeginDrag(const PointerEvent&) override { ++begins; }
  void onDrag(const PointerEvent&) override { ++drags; }
  void onEndDrag(const PointerEvent&) override { ++ends; }
};

// Decides on the strip's own object, before the scroll view hears the drag, whether the
// gesture may scroll sideways: a drag that goes 40 pixels up stops the sideways scrolling.
struct UpwardGate : Component, DragHandler {
  Ref<ScrollRect> scroll;
  glm::vec2 start{0.0f};
  void onBeginDrag(const PointerEvent& e) override {
    scroll->horizontal = true;
    start = e.position;
  }
  void onDrag(const PointerEvent& e) override {
    if (e.position.y - start.y > 40) scroll->horizontal = false;
  }
};

// A sideways strip 1000 x 200 in the middle of the screen, its content 3000 wide holding
// pressable cells, content's left edge on the strip's left edge.
class UiScroll : public test::UiTest {
 protected:
  UiScroll() {
    strip = &widget("Scroller", {0, 0}, {1000, 200});
    strip->addComponent<RectMask>();
    SceneObject& contentObject = strip->createChild("content");
    content = &RectTransform::of(contentObject);
    content->set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {3000, 0});
    for (int i = 0; i < 15; ++i) {
      SceneObject& cell = widget(std::to_string(i), contentObject, {0, 0}, {180, 180});
      RectTransform::of(cell).set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10.0f + 200.0f * i, 0}, {180, 180});
      cell.addComponent<Button>();
    }
  }

  ScrollRect& addScroll() {
    ScrollRect& s = strip->addComponent<ScrollRect>();
    s.content = content;
    s.vertical = false;
    return s;
  }
  float x() const { return content->anchoredPosition().x; }

  SceneObject* strip = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(UiScroll, TheStripFollowsASidewaysDragOnlyWhileSidewaysScrollingIsOn) {
  auto& other = strip->addComponent<DragCount>();
  ScrollRect& scroll = addScroll();
  const glm::vec2 p = screenPoint({0, 0});

  down(p);
  dragTo(p, p + glm::vec2(-12, 0), 1);  // the drag begins here
  dragTo(p + glm::vec2(-12, 0), p + glm::vec2(-112, 0), 4);
  EXPECT_FLOAT_EQ(x(), -100.0f) << "the content follows the finger from where the drag began";
  up(p + glm::vec2(-112, 0));
  scroll.stopMovement();

  scroll.horizontal = false;
  const float before = x();
  down(p);
  dragTo(p, p + glm::vec2(-300, 0), 10);
  up(p + glm::vec2(-300, 0));
  engine.advance(0.5);
  EXPECT_EQ(x(), before) << "switched off, the strip does not move";
  EXPECT_EQ(other.begins, 2) << "the other handler on the strip heard both drags";
  EXPECT_EQ(other.drags, 15);
  EXPECT_EQ(other.ends, 2);
}

TEST_F(UiScroll, SwitchingSidewaysScrollingOffDuringADragFreezesTheStripThere) {
  // The gate comes first on the object, so it decides before the scroll view moves.
  auto& gate = strip->addComponent<UpwardGate>();
  ScrollRect& scroll = addScroll();
  scroll.horizontal = false;  // the gate switches it on as each drag begins
  gate.scroll = scroll;
  const glm::vec2 p = screenPoint({0, 0});

  down(p);
  dragTo(p, p + glm::vec2(-60, 0), 3);  // begins at -20, then two sideways steps
  EXPECT_FLOAT_EQ(x(), -40.0f);
  dragTo(p + glm::vec2(-60, 0), p + glm::vec2(-60, 45), 1);
  EXPECT_FALSE(scroll.horizontal);
  dragTo(p + glm::vec2(-60, 45), p + glm::vec2(-400, 200), 5);
  up(p + glm::vec2(-400, 200));
  engine.advance(1.0);
  EXPECT_FLOAT_EQ(x(), -40.0f);
}

TEST_F(UiScroll, AFlickGlidesOnAndSlowsToAStop) {
  ScrollRect& scroll = addScroll();
  scroll.movementType = ScrollRect::MovementType::Unrestricted;
  const glm::vec2 p = screenPoint({0, 0});
  down(p);
  dragTo(p, p + glm::vec2(-200, 0), 10);  // 20 pixels a frame: 1200 per second
  up(p + glm::vec2(-200, 0));
  const float released = x();
  const float speed = -scroll.velocity().x;
  EXPECT_GT(speed, 600.0f);

  std::vector<float> steps;
  float last = released;
  for (int i = 0; i < 6 * 60; ++i) {
    frame();
    steps.push_back(last - x());
    last = x();
  }
  EXPECT_GT(steps.front(), 0.0f) << "it keeps going the way it was flicked";
  for (std::size_t i = 1; i < steps.size(); ++i) ASSERT_LE(steps[i], steps[i - 1]) << "frame " << i;
  EXPECT_EQ(steps.back(), 0.0f) << "and comes to rest";
  EXPECT_EQ(scroll.velocity(), glm::vec2(0.0f));
  // A speed v that loses all but 0.135 of itself per second carries on for v / ln(1 / 0.135).
  const float glide = speed / std::log(1.0f / 0.135f);
  EXPECT_NEAR(released - x(), glide, glide * 0.03f);
}

TEST_F(UiScroll, ClampedContentStaysInsideAndElasticContentSpringsBack) {
  ScrollRect& scroll = addScroll();
  scroll.movementType = ScrollRect::MovementType::Clamped;
  const glm::vec2 p = screenPoint({0, 0});

  down(p);
  dragTo(p, p + glm::vec2(300, 0), 10);
  EXPECT_EQ(x(), 0.0f) << "the left edge cannot leave the strip's left edge";
  dragTo(p + glm::vec2(300, 0), p + glm::vec2(-4000, 0), 20);
  EXPECT_FLOAT_EQ(x(), -2000.0f) << "nor the right edge the strip's right edge";
  up(p + glm::vec2(-4000, 0));
  engine.advance(1.0);
  EXPECT_FLOAT_EQ(x(), -2000.0f);
  EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 1.0f);

  scroll.setHorizontalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(x(), -500.0f);

  scroll.setHorizontalNormalizedPosition(0.0f);
  scroll.movementType = ScrollRect::MovementType::Elastic;
  down(p);
  dragTo(p, p + glm::vec2(310, 0), 10);  // 300 past the edge after the threshold
  EXPECT_GT(x(), 0.0f);
  EXPECT_LT(x(), 300.0f) << "pulled past the edge it resists";
  up(p + glm::vec2(310, 0));
  engine.advance(1.0);
  EXPECT_NEAR(x(), 0.0f, 0.05f) << "and springs back";
  EXPECT_EQ(scroll.velocity(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace bloc
