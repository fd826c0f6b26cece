/*
 * Sends simulated finger presses, moves and releases through the UI and checks which objects
 * react, using the shared fixture's down, moveTo, up and tap. Every test starts with a 200-unit
 * button inside an 800 by 300 strip, both centred, so a press at the centre lands on the button.
 * Outcomes are read from a click counter, a journal of drag events, the current selection and
 * image tints. The counter and the journal keep growing during a test, so later checks build on
 * earlier gestures unless the test resets them.
 */
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "ui_fixture.h"

namespace bloc {
namespace {

// Equality compares the text, position and delta exactly, so one EXPECT_EQ can check a whole
// journal.
struct Step {
  std::string what;
  glm::vec2 position;
  glm::vec2 delta;
  bool operator==(const Step&) const = default;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// Step for failures to print readable steps.
void PrintTo(const Step& s, std::ostream* out) {
  *out << s.what << " at (" << s.position.x << ", " << s.position.y << ") by (" << s.delta.x << ", " << s.delta.y
       << ")";
}

// Writes down the drag events it gets, into a journal it may share with others.
struct DragLog : Component, DragHandler {
  explicit DragLog(std::vector<Step>* journal, std::string label) : journal(journal), label(std::move(label)) {}
  std::vector<Step>* journal;
  std::string label;

  void onBeginDrag(const PointerEvent& e) override { note("begin", e); }
  void onDrag(const PointerEvent& e) override { note("drag", e); }
  void onEndDrag(const PointerEvent& e) override { note("end", e); }
  // Makes entries such as "strip begin". Logs that share a journal append in the order they are
  // called, which also records the order between handlers.
  void note(const std::string& what, const PointerEvent& e) { journal->push_back({label + " " + what, e.position, e.delta}); }
};

class UiPointer : public test::UiTest {
 protected:
  UiPointer() {
    strip = &widget("strip", {0, 0}, {800, 300});
    button = &widget("button", *strip, {0, 0}, {200, 200});
    clicker = &button->addComponent<Button>();
    clicker->onClick.addListener([this] { ++clicks; });
  }

  glm::vec2 centre() const { return screenPoint({0, 0}); }

  SceneObject* strip = nullptr;
  SceneObject* button = nullptr;
  Button* clicker = nullptr;
  int clicks = 0;
  std::vector<Step> journal;
};

TEST_F(UiPointer, PressDragAndReleaseGiveBeginDragAndEndAtThePointer) {
  strip->addComponent<DragLog>(&journal, "strip");
  const glm::vec2 p = centre();
  down(p);
  EXPECT_EQ(events->currentSelectedGameObject(), button) << "a press selects the button";
  EXPECT_TRUE(clicker->isPressed());
  EXPECT_EQ(button->getComponent<Image>()->tint(), clicker->colors.pressedColor);

  // 6 pixels from the press is too little and 12 is enough. Begin and the first drag then arrive
  // together, both with the delta since the previous move, 12 - 6 = 6, not the 12 since the press.
  // The release comes where the finger already is, so its delta is zero.
  moveTo(p + glm::vec2(6, 0));
  EXPECT_TRUE(journal.empty()) << "below the drag threshold";
  moveTo(p + glm::vec2(12, 0));
  moveTo(p + glm::vec2(30, 4));
  frame();  // a frame without movement brings no drag event
  up(p + glm::vec2(30, 4));

  EXPECT_EQ(journal, (std::vector<Step>{{"strip begin", p + glm::vec2(12, 0), {6, 0}},
                                        {"strip drag", p + glm::vec2(12, 0), {6, 0}},
                                        {"strip drag", p + glm::vec2(30, 4), {18, 4}},
                                        {"strip end", p + glm::vec2(30, 4), {0, 0}}}));
  EXPECT_EQ(clicks, 0) << "a drag is never a click";
  EXPECT_FALSE(clicker->isPressed()) << "the button let go when the drag began";
  EXPECT_EQ(events->currentSelectedGameObject(), button);
}

TEST_F(UiPointer, AClickIsAPressAndReleaseOnTheSameWidget) {
  tap(centre());
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(clicker->isPressed());
  EXPECT_EQ(button->getComponent<Image>()->tint(), clicker->colors.normalColor);

  // Pressing on the label inside reaches the button.
  SceneObject& label = button->createChild("label");
  RectTransform::of(label).setSize({100, 40});
  label.addComponent<Text>().text = "OK";
  tap(centre());
  EXPECT_EQ(clicks, 2);

  down(centre());
  // x 300 is beyond the button's edge at 100 but within the strip's edge at 400.
  up(screenPoint({300, 0}));
  EXPECT_EQ(clicks, 2) << "released over the strip, not the button";

  down(centre());
  // The cancel takes the place of a release, and the frame lets the UI handle it before the
  // checks.
  Input::handleEvent(InputEvent::fingerCancel(7, centre()));
  frame();
  EXPECT_EQ(clicks, 2) << "a canceled touch does not click";
  EXPECT_FALSE(clicker->isPressed());

  // From (5, 5) to (-3, 2) is about 8.5 pixels, too short to begin a drag.
  down(centre() + glm::vec2(5, 5));
  moveTo(centre() + glm::vec2(-3, 2));
  up(centre() + glm::vec2(-3, 2));
  EXPECT_EQ(clicks, 3) << "movement inside the threshold is still a click";

  EXPECT_EQ(events->currentSelectedGameObject(), button);
  tap(screenPoint({0, 500}));
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr) << "pressing elsewhere drops the selection";
}

TEST_F(UiPointer, WidgetsThatAreNotInteractableTakeThePressButDoNothing) {
  for (bool byGroup : {false, true}) {
    SCOPED_TRACE(byGroup ? "a canvas group above" : "its own flag");
    CanvasGroup* group = nullptr;
    if (byGroup) {
      group = &strip->addComponent<CanvasGroup>();
      group->interactable = false;
    } else {
      clicker->interactable = false;
    }
    bool stripClicked = false;
    // The canvas is an ancestor of the button, so this Button would be clicked if the disabled one
    // let the press travel further up.
    auto& below = canvasObject->addComponent<Button>();
    below.onClick.addListener([&] { stripClicked = true; });

    tap(centre());
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(stripClicked) << "the pointer does not pass through";
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(button->getComponent<Image>()->tint(), clicker->colors.disabledColor);

    // Both passes use the same button, so everything this pass set up is undone here. The last
    // tap, on an empty spot, also drops the selection gained by the working click.
    clicker->interactable = true;
    if (group) engine.destroyNow(*group);
    engine.destroyNow(below);
    tap(centre());
    EXPECT_EQ(clicks, 1);
    clicks = 0;
    tap(screenPoint({0, 700}));
  }
}

TEST_F(UiPointer, DragsGoToTheNearestHandlerAndToEveryHandlerThere) {
  // strip: none; button: two handlers; the canvas: one that must not hear the drag.
  button->addComponent<DragLog>(&journal, "first");
  canvasObject->addComponent<DragLog>(&journal, "canvas");
  button->addComponent<DragLog>(&journal, "second");
  // The icon covers the press point but has no drag handler, so the search has to climb to its
  // parent, the button.
  SceneObject& icon = widget("icon", *button, {0, 0}, {50, 50});

  down(centre());
  moveTo(centre() + glm::vec2(0, 20));
  up(centre() + glm::vec2(0, 20));
  std::vector<std::string> heard;
  for (const Step& s : journal) heard.push_back(s.what);
  EXPECT_EQ(heard, (std::vector<std::string>{"first begin", "second begin", "first drag", "second drag", "first end",
                                             "second end"}));

  // Pressed where only the canvas handles drags.
  journal.clear();
  // The press now lands on the strip, which has no handler, and climbs on to the canvas.
  icon.setActive(false);
  button->setActive(false);
  down(centre());
  moveTo(centre() + glm::vec2(20, 0));
  up(centre() + glm::vec2(20, 0));
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.front().what, "canvas begin");
}

TEST_F(UiPointer, TogglesFlipOnClickAndTellTheirListeners) {
  SceneObject& box = widget("toggle", {0, 500}, {100, 100});
  SceneObject& check = widget("check", box, {0, 0}, {60, 60});
  auto& toggle = box.addComponent<Toggle>();
  toggle.graphic = check.getComponent<Image>();
  std::vector<bool> heard;
  toggle.onValueChanged.addListener([&](bool on) { heard.push_back(on); });
  const glm::vec2 at = screenPoint({0, 500});

  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(check.getComponent<Image>()->tint().a, 1.0f);
  tap(at);
  EXPECT_FALSE(toggle.isOn());
  EXPECT_EQ(check.getComponent<Image>()->tint().a, 0.0f) << "the mark is hidden while off";
  tap(at);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));

  // The silent set leaves the toggle off, so setting false again changes nothing, while setting
  // true is a change and is reported.
  toggle.setIsOnWithoutNotify(false);
  EXPECT_FALSE(toggle.isOn());
  toggle.setIsOn(false);
  EXPECT_EQ(heard.size(), 2u) << "neither a silent set nor the same value is news";
  toggle.setIsOn(true);
  EXPECT_EQ(heard, (std::vector<bool>{false, true, true}));

  toggle.onValueChanged.removeAllListeners();
  tap(at);
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_FALSE(toggle.isOn());
}

TEST_F(UiPointer, CopiesOfATemplateButtonKeepItsListenersAndTintTheirOwnImage) {
  SceneObject& prototype = engine.createTemplate("Tile");
  RectTransform::of(prototype).setSize({200, 200});
  Image& picture = prototype.addComponent<Image>();
  auto& tile = prototype.addComponent<Button>();
  tile.targetGraphic = picture;
  std::vector<std::string> pressed;
  // The copies keep this one listener, so it tells them apart by the selection, which the press
  // has already set when the click fires.
  tile.onClick.addListener([&] { pressed.push_back(events->currentSelectedGameObject()->name()); });

  SceneObject& a = engine.instantiate(prototype, canvasObject);
  SceneObject& b = engine.instantiate(prototype, canvasObject);
  a.setName("a");
  b.setName("b");
  RectTransform::of(a).setAnchoredPosition({-300, 600});
  RectTransform::of(b).setAnchoredPosition({300, 600});
  // The template's target is its own image. Each copy must point at its own image instead, or a
  // press would not tint the tile under the finger.
  EXPECT_EQ(a.getComponent<Button>()->target(), a.getComponent<Image>());

  down(screenPoint({300, 600}));
  EXPECT_EQ(b.getComponent<Image>()->tint(), tile.colors.pressedColor);
  EXPECT_EQ(a.getComponent<Image>()->tint(), tile.colors.normalColor);
  up(screenPoint({300, 600}));
  tap(screenPoint({-300, 600}));
  EXPECT_EQ(pressed, (std::vector<std::string>{"b", "a"}));
}

}  // namespace
}  // namespace bloc
