// The catalogue's and the home screen's look: backgrounds whose colours drift, the loading
// panel's turning glyph and the icon font on their controls.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "camera/background_effect.h"
#include "camera/icon_rotater.h"
#include "catalogue/gallery_fixture.h"
#include "catalogue/my_models_fixture.h"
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
  // A copy, since `gradient` refers to the live component and its colours change under it during
  // the frames below.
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

// Width over height of a widget on the screen.
float shapeOf(SceneObject& widget) {
  // A ratio cancels even scaling, so shapes from windows of different sizes can be compared
  // directly; only stretching along one axis changes it.
  const Rect shown = RectTransform::of(widget).screenRect();
  return shown.width / shown.height;
}

// Opens the category list and then a model list in four windows, holding each shape against the
// one measured in the portrait window. That window has to stay first in the list, because its pass
// supplies the values the later passes are compared with.
TEST_F(GalleryLook, AWideWindowShowsTheTilesAndThePatternInTheirOwnShape) {
  GlobalValues::categories = {"Classic  House", "My Models"};
  GlobalValues::totalModels = {50, 0};
  GlobalValues::selectedModelsIndex = {0, 0};
  float portraitCategory = 0.0f;
  float portraitModel = 0.0f;
  float portraitPicture = 0.0f;
  struct Window {
    int width, height;
  };
  for (const Window window :
       {Window{1080, 1920}, Window{1280, 720}, Window{1536, 2048}, Window{2560, 1080}}) {
    SCOPED_TRACE(std::to_string(window.width) + " x " + std::to_string(window.height));
    Input::setScreenSize(window.width, window.height);
    // The tap further down leaves this false, so each pass has to set it again to start from the
    // category list.
    GlobalValues::isCategoryScene = true;
    open();
    engine.frame(kStep);
    const float category = shapeOf(*tileAt(0));
    tap(*tileAt(0));
    // Gives the grid at most ten frames to become ready and goes on as soon as it is. The extra
    // half second afterwards lets the change of list finish before anything is measured.
    for (int i = 0; i < 10 && !gridReady(); ++i) engine.frame(kStep);
    engine.advance(0.5);
    ASSERT_FALSE(GlobalValues::isCategoryScene);
    const float model = shapeOf(*modelTile(0));
    const float picture = shapeOf(*modelTile(0)->child(0));
    // In this first pass the comparisons below hold trivially, each value being compared with
    // itself; they start to test something with the second window.
    if (window.width == 1080) {
      portraitCategory = category;
      portraitModel = model;
      portraitPicture = picture;
    }
    // The tolerance is one percent of the portrait value, so wide and narrow shapes are held
    // equally strictly.
    EXPECT_NEAR(category, portraitCategory, 0.01f * portraitCategory);
    EXPECT_NEAR(model, portraitModel, 0.01f * portraitModel);
    EXPECT_NEAR(picture, portraitPicture, 0.01f * portraitPicture);
    const Rect tile = RectTransform::of(*modelTile(0)).screenRect();
    EXPECT_GE(tile.x, 0.0f) << "on the screen";

    SceneObject& background = *engine.find("Canvas")->findChild("Background");
    // The size of `uvRect` says how often the pattern repeats along each axis, so shown size over
    // uv size is the length of one repeat in pixels. Equal lengths on both axes mean square tiles.
    const Rect uv = background.getComponent<Image>()->uvRect;
    const Rect shown = RectTransform::of(background).screenRect();
    EXPECT_NEAR(shown.width / uv.width, shown.height / uv.height, 0.01f * shown.height / uv.height)
        << "the pattern's squares stay square";
    // One repeat is 540 pixels in the 1080 x 1920 window and scales with the tighter axis. At 1280
    // x 720 the factors are about 1.19 and 0.375, so the smaller gives 202.5 pixels; at 1536 x
    // 2048 the height again decides, giving 576.
    const float square = 540.0f * std::min(window.width / 1080.0f, window.height / 1920.0f);
    EXPECT_NEAR(shown.height / uv.height, square, 0.01f * square) << "and of the reference window's size";
  }
}

class MyModelsLook : public test::MyModelsGallery {};

// Text is rasterised at the canvas's scale alone, so one drawn larger than that is blurred.
TEST_F(MyModelsLook, EveryTextAndGlyphOfTheTilesIsRasterisedAtTheSizeItIsShown) {
  openMyModels();
  // The dropped model provides the one tile whose texts are measured; the asserts that follow stop
  // the test if it did not arrive or its remove control is hidden.
  drop(elsewhere("block.vox", test::boxModel(2, 2, 3)));
  settle();
  ASSERT_EQ(shownModels(), 1);
  ASSERT_TRUE(myTile(0)->child(3)->activeSelf()) << "the remove control shows";
  // The order matters: `openMyModels` leaves the model list open for the first pass, and Escape
  // leads from there back to the categories for the second.
  for (const bool categories : {false, true}) {
    SCOPED_TRACE(categories ? "Choose a category" : "Choose a model");
    if (categories) {
      key(Key::Escape);
      engine.advance(0.5);
      ASSERT_TRUE(GlobalValues::isCategoryScene);
    }
    // Looked up in each pass, after the change of list, so that no reference from before Escape is
    // used.
    SceneObject& canvas = *engine.find("Canvas");
    const float canvasScale = canvas.transform().lossyScale().x;
    int texts = 0;
    for (Text* text : canvas.findChild("BackgroundPanel")->getComponentsInChildren<Text>()) {
      SCOPED_TRACE(text->object().parent()->name() + "/" + text->object().name() + " \"" + text->text + "\"");
      // Dividing by the canvas's scale leaves the text's own enlargement: 1 when nothing between
      // canvas and text scales it, 1.2 when a tile enlarged by a fifth carries it, which fails.
      EXPECT_NEAR(text->transform().lossyScale().x / canvasScale, 1.0f, 0.01f);
      ++texts;
    }
    // Without this count, a panel in which no text was found would pass the loop unchecked.
    EXPECT_GT(texts, 3);
  }
}

class HomeLook : public test::HomeScene {};

TEST_F(HomeLook, TheTilesDriftInColourAndTheControlsWearGlyphsWithCaptions) {
  open();
  SceneObject& canvas = *engine.find("Canvas");
  SceneObject* tint = canvas.findChild("BackgroundTint");
  ASSERT_NE(tint, nullptr);
  // The first sibling, unlike in the catalogue, where the tint follows a separate Background
  // object.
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
    // The label holds a glyph from the icon font, so the words have to come from a separate
    // Caption.
    EXPECT_FALSE(button->findChild("Caption")->getComponent<Text>()->text.empty());
  }
  // Pressing through the tint still works.
  tap("HomePanel/Corner/Settings");
  // The settings panel opening proves that the tap reached the button, although the tint is in the
  // same canvas.
  EXPECT_TRUE(canvas.findChild("SettingPanel")->activeSelf());
}

}  // namespace
}  // namespace bloc
