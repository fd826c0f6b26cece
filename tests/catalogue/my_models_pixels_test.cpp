// The player's own models drawn for real (Mesa, headless): an added model gets a picture the
// game draws as the shipped pictures are drawn, stored with it and shown on its tile.

#include <filesystem>

#include "my_models_fixture.h"
#include "platform/render/headless.h"
#include "platform/render/picture.h"
#include "platform/render/screen_capture.h"

namespace bloc {
namespace {

using test::boxModel;

class MyModelsPixels : public test::MyModelsGallery {
 protected:
  MyModelsPixels() {
    Result<std::unique_ptr<HeadlessRenderer>> opened = HeadlessRenderer::open(1080, 1920);
    EXPECT_TRUE(opened) << opened.error();
    if (opened) {
      headless = std::move(*opened);
      headless->attach(engine);
    }
  }
  static bool near(glm::u8vec4 a, glm::u8vec4 b, int by = 12) {
    const glm::ivec4 d = glm::abs(glm::ivec4(a) - glm::ivec4(b));
    return d.r <= by && d.g <= by && d.b <= by;
  }

  std::unique_ptr<HeadlessRenderer> headless;
};

TEST_F(MyModelsPixels, AnAddedModelGetsAPictureOfItsOwnInTheShippedPicturesLook) {
  ASSERT_TRUE(headless);
  openMyModels();
  // Colour 5 of the ramp palette is a strong green: (4, 251, 7).
  drop(elsewhere("block.vox", boxModel(4, 4, 4, 5)));
  settle();
  ASSERT_EQ(shownModels(), 1);

  Result<Picture> stored = Picture::load(data / "Images/1/0.png");
  ASSERT_TRUE(stored) << stored.error();
  ASSERT_EQ(stored->width(), 256);
  ASSERT_EQ(stored->height(), 256);
  const glm::u8vec4 background{237, 240, 245, 255};
  EXPECT_TRUE(near(stored->pixel(4, 4), background)) << "the pale background of the shipped pictures";
  const glm::u8vec4 middle = stored->pixel(128, 128);
  EXPECT_FALSE(near(middle, background));
  EXPECT_GT(middle.g, middle.r + 20) << "the model's own green";
  EXPECT_GT(middle.r, 60) << "faded, as a model not yet rebuilt";
  // Nothing of the picture's drawing stays in the scene.
  EXPECT_EQ(engine.find("ModelPicture"), nullptr);

  SceneObject* tile = myTile(0);
  ASSERT_NE(tile, nullptr);
  ASSERT_NE(picture(*tile), nullptr);
  EXPECT_EQ(picture(*tile)->size(), glm::vec2(256, 256));
  engine.frame(kStep);
  const glm::vec2 centre = centreOf(*tile->child(0));
  const glm::u8vec4 shown =
      ScreenCapture::readPixels({static_cast<int>(centre.x), static_cast<int>(centre.y), 1, 1}).pixel(0, 0);
  EXPECT_TRUE(near(shown, middle, 24)) << "the tile shows it";

  // A later visit reads it from the data folder.
  GlobalValues::listofList.clear();
  ListManager::loadedCategories.clear();
  open();
  ASSERT_NE(picture(*myTile(0)), nullptr);
  EXPECT_EQ(picture(*myTile(0))->size(), glm::vec2(256, 256));
}

TEST_F(MyModelsPixels, BackPressedInTheFrameThePictureIsDrawnLeavesBothDone) {
  ASSERT_TRUE(headless);
  openMyModels();
  drop(elsewhere("late.vox", boxModel(3, 2, 5)));
  ModelImport::waitIdle();
  // The outcome is added in the frame the player goes back to the categories.
  Input::handleEvent(InputEvent::keyDown(Key::Escape));
  engine.frame(kStep);
  Input::handleEvent(InputEvent::keyUp(Key::Escape));
  engine.frame(kStep);
  EXPECT_TRUE(GlobalValues::isCategoryScene);
  EXPECT_EQ(rows->rowCount(), 1) << "the category view, not rebuilt as the models' view";
  EXPECT_EQ(caption(*tileAt(1)), "My Models");
  EXPECT_EQ(shownModels(), 1);
  EXPECT_TRUE(std::filesystem::exists(data / "Images/1/0.png"));
  EXPECT_EQ(engine.find("ModelPicture"), nullptr);

  // And home at once after a drop (which shows "My Models" again): nothing is left half done.
  drop(elsewhere("later.vox", boxModel(2, 2, 5)));
  ModelImport::waitIdle();
  key(Key::Escape);
  key(Key::Escape);
  for (int i = 0; i < 3 && engine.sceneName() != "Home"; ++i) engine.frame(kStep);
  EXPECT_EQ(engine.sceneName(), "Home");
  const int32_t added = Prefs::hasKey("M1-1") ? 1 : 0;
  EXPECT_EQ(std::filesystem::exists(data / "Json Files/1/1.json"), added == 1);
  EXPECT_EQ(std::filesystem::exists(data / "My Models/later.vox"), added == 1);
  GlobalValues::isCategoryScene = true;
  openMyModels();
  settle();
  EXPECT_EQ(shownModels(), 2);
}

}  // namespace
}  // namespace bloc
