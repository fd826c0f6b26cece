/*
 * Checks which widget a pointer hits when several overlap: the topmost in drawing order that is
 * active, enabled and open to raycasts. A small scene of two panels and a label is built afresh
 * for each case, altered, laid out by a frame and then probed at one point. The last test puts a
 * second canvas beside it and changes the sorting orders.
 */
#include <functional>
#include <string>

#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace bloc {
namespace {

// Not a test fixture itself, so that a table test can make one for each case.
class Stack : public test::UiScene {
 public:
  // Two overlapping panels, "back" below "front", both over the point (0, 0); "front" holds
  // a label over the same point.
  Stack() {
    // From the canvas centre, back spans x -200 to 100 and front -100 to 200, both y -150 to 150.
    // So (-180, 0) meets only back, and (20, 100) meets both.
    back = &widget("back", {-50, 0}, {300, 300});
    front = &widget("front", {50, 0}, {300, 300});
    label = &front->createChild("label");
    // Offset by -50 from the centre of front, which lies at 50, the label is centred on the canvas
    // and spans x -50 to 50, y -25 to 25.
    RectTransform::of(*label).set(glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), {-50, 0}, {100, 50});
    label->addComponent<Text>().text = "Go";
  }

  // The frame comes first so that changes made since the last one are laid out before the ray is
  // cast.
  std::string hitAt(glm::vec2 fromCentre) {
    frame();
    SceneObject* hit = events->raycast(screenPoint(fromCentre));
    return hit ? hit->name() : "nothing";
  }

  SceneObject* back = nullptr;
  SceneObject* front = nullptr;
  SceneObject* label = nullptr;
};

TEST(UiHitTest, TheTopmostTargetInDrawingOrderIsHit) {
  struct Case {
    const char* what;
    std::function<void(Stack&)> change;
    glm::vec2 at;
    const char* hit;
  };
  const Case cases[] = {
      {"a child lies over its parent", [](Stack&) {}, {0, 0}, "label"},
      {"a later sibling lies over an earlier one", [](Stack&) {}, {20, 100}, "front"},
      {"only one of them is there", [](Stack&) {}, {-180, 0}, "back"},
      {"outside everything", [](Stack&) {}, {400, 400}, "nothing"},
      {"moved to the front", [](Stack& t) { t.back->setAsLastSibling(); }, {0, 0}, "back"},
      {"an inactive widget is not there", [](Stack& t) { t.front->setActive(false); }, {0, 0}, "back"},
      {"a disabled image is not there",
       [](Stack& t) {
         // Both must go: with either left enabled, the point would still hit label or front.
         t.label->getComponent<Text>()->setEnabled(false);
         t.front->getComponent<Image>()->setEnabled(false);
       },
       {0, 0},
       "back"},
      {"a graphic that is no raycast target lets the pointer through",
       [](Stack& t) { t.label->getComponent<Text>()->raycastTarget = false; },
       {0, 0},
       "front"},
      {"a group that does not block raycasts lets them through",
       [](Stack& t) { t.front->addComponent<CanvasGroup>().blocksRaycasts = false; },
       {0, 0},
       "back"},
      {"a disabled group has no say",
       [](Stack& t) {
         auto& group = t.front->addComponent<CanvasGroup>();
         group.blocksRaycasts = false;
         group.setEnabled(false);
       },
       {0, 0},
       "label"},
      {"a group that is not interactable still takes the pointer",
       [](Stack& t) { t.front->addComponent<CanvasGroup>().interactable = false; },
       {0, 0},
       "label"},
      {"a mask clips its children",
       [](Stack& t) {
         // The label moves to x -140 to -40, reaching past the left edge of front at -100. The
         // point at -120 is on the label but outside the mask, so it falls through to back.
         t.front->addComponent<RectMask>();
         RectTransform::of(*t.label).setAnchoredPosition({-140, 0});
       },
       {-120, 0},
       "back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stack t;
    c.change(t);
    EXPECT_EQ(t.hitAt(c.at), c.hit);
  }
}

// Joins the scene to a gtest fixture, so that TEST_F can use its members directly.
class UiHitStack : public ::testing::Test, public Stack {};

TEST_F(UiHitStack, CanvasesStackBySortingOrder) {
  SceneObject& overlayObject = engine.createObject("Overlay");
  Canvas& overlay = overlayObject.addComponent<Canvas>();
  widget("popup", overlayObject, {0, 0}, {100, 100});
  EXPECT_EQ(hitAt({0, 0}), "popup") << "a later canvas of the same order lies on top";
  // A higher order beats the later creation that decided the tie above.
  canvas->sortingOrder = 1;
  EXPECT_EQ(hitAt({0, 0}), "label");
  overlay.sortingOrder = 2;
  EXPECT_EQ(hitAt({0, 0}), "popup");
  overlayObject.setActive(false);
  EXPECT_EQ(hitAt({0, 0}), "label");
}

}  // namespace
}  // namespace bloc
