/*
 * Checks that a tutorial panel copied from the template works by itself: it starts hidden with its
 * first note, opens through its component and closes by a tap on its own button, without taking
 * anything from the template.
 */
#include <gtest/gtest.h>

#include "frontend/video_tutorial.h"
#include "level/global_values.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fixture.h"
#include "scenes/scenes.h"

namespace bloc {
namespace {

class TutorialPanelTemplate : public ::testing::Test, public test::UiScene {
 protected:
  // The flag is global, so a test that stopped with the panel open would pass that state on to the
  // next one.
  ~TutorialPanelTemplate() override { GlobalValues::isPanelOpen = false; }
};

TEST_F(TutorialPanelTemplate, ACopyOpensAndItsButtonClosesIt) {
  SceneObject& panelTemplate = createTutorialPanelTemplate(engine);
  SceneObject& panel = engine.instantiate(panelTemplate, canvasObject);
  auto* tutorial = panel.getComponent<VideoTutorial>();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(tutorial->note->text, tutorial->text[0]);
  EXPECT_TRUE(tutorial->note->object().isChildOf(panel)) << "the copy points at its own note";

  tutorial->openTutorialPanel();
  engine.advance(0.5);
  EXPECT_TRUE(GlobalValues::isPanelOpen);
  SceneObject* close = panel.findChild("Card/Close");
  ASSERT_NE(close, nullptr);
  const Rect r = RectTransform::of(*close).screenRect();
  tap({r.x + r.width / 2, r.y + r.height / 2});
  EXPECT_FALSE(GlobalValues::isPanelOpen);
  // The open flag has to fall at the tap itself, while the panel gets another 0.4 seconds before
  // it must be inactive.
  engine.advance(0.4);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(panelTemplate.findChild("Card/Close") != nullptr) << "the template is left as it was";
}

}  // namespace
}  // namespace bloc
