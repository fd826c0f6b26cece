// The catalogue's look: a background whose colours drift, the loading panel's turning glyph and
// the icon font on its controls.

#include <gtest/gtest.h>

#include "camera/background_effect.h"
#include "camera/icon_rotater.h"
#include "catalogue/gallery_fixture.h"
#include "platform/ui/gradient.h"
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

}  // namespace
}  // namespace bloc
