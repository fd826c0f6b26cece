// The catalogue's and the home screen's look: backgrounds whose colours drift, the loading
// panel's turning glyph and the icon font on their controls.

#include <gtest/gtest.h>

#include "camera/background_effect.h"
#include "camera/icon_rotater.h"
#include "catalogue/gallery_fixture.h"
#include "platform/ui/gradient.h"
#include "scenes/home_scene_fixture.h"
#include "scenes/widgets.h"

namespace bloc {
namespace {

class GalleryLook : public test::Gallery {};

TEST_F(GalleryLook, TheBackgroundDriftsBehindTheContentAndTheLoadingGlyphTurns) {
  open();
  SceneObject& canvas = *engine.find("Canvas");
  SceneObject* tint = canvas.findChild("BackgroundTint");
  ASSERT_NE(tint, nullptr);
  EXPECT_EQ(tint->siblingIndex(), canvas.findChild("Background")->siblingIndex() + 1)
      << "over the pattern, under everything else";
  ASSERT_NE(tint->getComponent<BackGroundEffect>(), nullptr);
  Gradient& gradient = *tint->getComponent<Gradient>();
  const std::vector<glm::vec4> first = gradient.colors;
  for (int i = 0; i < 90; ++i) engine.frame(kStep);
  EXPECT_NE(gradient.colors, first) << "a corner is on its way to a new colour";
  EXPECT_FALSE(tint->getComponent<Image>()->raycastTarget) << "taps go through to the tiles";

  SceneObject* spinner = canvas.findChild("LoadingPanel/Spinner");
  ASSERT_NE(spinner, nullptr);
  EXPECT_NE(spinner->getComponent<IconRotater>(), nullptr);
  EXPECT_EQ(spinner->getComponent<Text>()->font, kIconFont);
  EXPECT_EQ(spinner->getComponent<Text>()->text, kGlyphLoading);

  const Text* back = canvas.findChild("BackgroundPanel/Back/Label")->getComponent<Text>();
  EXPECT_EQ(back->font, kIconFont);
  EXPECT_EQ(back->text, kGlyphBack);
}

class HomeLook : public test::HomeScene {};

TEST_F(HomeLook, TheTilesDriftInColourAndTheControlsWearGlyphsWithCaptions) {
  open();
  SceneObject& canvas = *engine.find("Canvas");
  SceneObject* tint = canvas.findChild("BackgroundTint");
  ASSERT_NE(tint, nullptr);
  EXPECT_EQ(tint->siblingIndex(), 0u) << "behind every panel";
  ASSERT_NE(tint->getComponent<BackGroundEffect>(), nullptr);
  const std::vector<glm::vec4> first = tint->getComponent<Gradient>()->colors;
  for (int i = 0; i < 90; ++i) frame();
  EXPECT_NE(tint->getComponent<Gradient>()->colors, first);

  for (const char* control : {"HomePanel/Links/Like", "HomePanel/Links/Rate", "HomePanel/Links/Share",
                              "HomePanel/Corner/Settings", "HomePanel/Corner/HowToPlay"}) {
    SCOPED_TRACE(control);
    SceneObject* button = canvas.findChild(control);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->findChild("Label")->getComponent<Text>()->font, kIconFont);
    EXPECT_FALSE(button->findChild("Caption")->getComponent<Text>()->text.empty());
  }
  // Pressing through the tint still works.
  tap("HomePanel/Corner/Settings");
  EXPECT_TRUE(canvas.findChild("SettingPanel")->activeSelf());
}

}  // namespace
}  // namespace bloc
