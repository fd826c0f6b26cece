/*
 * Drives a built play scene to the point where a picture of the model is taken, then checks what
 * happens to that picture. Each run has the same order: progress is saved, the scene is opened,
 * the picture is framed, and the next frame reads the screen into game->texture. Leaving through
 * back() does the last two steps itself; other tests call textureCreation() and then start
 * saveCustomizeScreenshot() by hand. Its first argument picks the use: 0 writes the thumbnail and
 * requests a scene, 1 shares, 2 saves to the gallery. The fixtures also set process-wide state,
 * the picture lists and the device services, and reset it after each test.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>

#include "level/level_file.h"
#include "platform/device/permission.h"
#include "platform/device/photo_gallery.h"
#include "platform/input/screen.h"
#include "platform/render/headless.h"
#include "platform/render/screen_capture.h"
#include "platform/render/sprite.h"
#include "play/play_fixture.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// The play scene drawn for real into a hidden display as large as the screen it lays out for.
class ModelPicture : public test::PlayScene {
 protected:
  void SetUp() override {
    Result<std::unique_ptr<HeadlessRenderer>> opened =
        HeadlessRenderer::open(Screen::width(), Screen::height());
    // A fatal failure here returns before the result is dereferenced, and GoogleTest then skips
    // the test body but still runs TearDown, which does not touch the null renderer.
    ASSERT_TRUE(opened) << opened.error();
    headless = std::move(*opened);
    headless->attach(engine);
    // One empty list for category 0 makes index 0 valid in listed() and ensures that a sprite
    // found there was added during the test.
    GlobalValues::listofList.assign(1, {});
  }
  void TearDown() override {
    // The renderer is a member of this class and is destroyed before the engine in the base, so
    // the engine must let go of the stage while the renderer still exists.
    engine.setRenderStage({});
    GlobalValues::listofList.clear();
  }

  // The 0 and the 7 are kCategory and kModel of the play scene and must change together with them.
  fs::path thumbnail() const { return data / "List" / "0" / "7.jpg"; }
  // Gives null both for a list too short to reach model 7 and for an empty entry, so a test can
  // ask about an unlisted model without reading past the end.
  std::shared_ptr<Sprite> listed() const {
    const auto& pictures = GlobalValues::listofList[0];
    return pictures.size() > 7 ? pictures[7] : nullptr;
  }
  // Progress has to be stored before open(), because the controller builds the model in the first
  // frame. "0,2" stands for group 0 with two parts placed, which is all of the single group of
  // two.
  void openFinished() {
    saveProgress("0,2", 100.0f);
    open({2});
    engine.advance(0.5);
  }

  std::unique_ptr<HeadlessRenderer> headless;
};

// A PNG signature holds the letters PNG in its second to fourth bytes, hence the offset of 1. A
// file shorter than eight bytes fails the read and gives false.
bool startsAsPng(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char head[8] = {};
  in.read(head, sizeof head);
  return in && std::string(head + 1, 3) == "PNG";
}

TEST_F(ModelPicture, LeavingAFinishedModelMakesItsThumbnailAndListsIt) {
  // The old content is plain text, so the PNG check below can pass only if leaving replaced the
  // file.
  fs::create_directories(thumbnail().parent_path());
  std::ofstream(thumbnail()) << "an older picture";
  openFinished();
  ASSERT_TRUE(ScreenCapture::available());

  game->back();
  frame();
  EXPECT_EQ(engine.lastRequestedScene(), "Gallery");
  ASSERT_TRUE(startsAsPng(thumbnail())) << "PNG content, although the name ends in .jpg";
  Result<Picture> written = Picture::load(thumbnail());
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(std::max(written->width(), written->height()), 280) << "a square frame fills 280 pixels";
  EXPECT_NEAR(written->width(), written->height(), 2);
  // PNG is lossless, so the decoded file must equal the texture in memory byte for byte.
  EXPECT_EQ(written->width(), game->texture.width());
  EXPECT_EQ(written->bytes(), game->texture.bytes());
  // The frame spans six units, so the first cube, 0.75 left of the middle, sits at (105, 140).
  EXPECT_NE(written->pixel(105, 140), written->pixel(1, 1)) << "the model is in the picture";
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(thumbnail().parent_path())) ++files;
  EXPECT_EQ(files, 1u) << "no temporary file is left beside the thumbnail";

  const std::shared_ptr<Sprite> sprite = listed();
  ASSERT_TRUE(sprite);
  ASSERT_TRUE(sprite->texture);
  EXPECT_EQ(sprite->texture->picture().bytes(), game->texture.bytes());
  EXPECT_EQ(sprite->rect,
            (Rect{0, 0, static_cast<float>(written->width()), static_cast<float>(written->height())}));
  EXPECT_EQ(sprite->pivot, glm::vec2(1.0f));
}

// Without a screen to read, leaving writes no black picture over the finished model's own.
using PictureWithoutScreen = test::PlayScene;

TEST_F(PictureWithoutScreen, LeavingKeepsTheThumbnailThatWasThere) {
  const fs::path thumbnail = data / "List" / "0" / "7.jpg";
  fs::create_directories(thumbnail.parent_path());
  std::ofstream(thumbnail) << "an older picture";
  // This fixture does not run the set-up of ModelPicture, so the list is prepared here and cleared
  // at the end of the test.
  GlobalValues::listofList.assign(1, {});
  saveProgress("0,2", 100.0f);
  open({2});
  engine.advance(0.5);
  ASSERT_FALSE(ScreenCapture::available());
  game->back();
  frame();
  EXPECT_EQ(engine.lastRequestedScene(), "Gallery");
  EXPECT_TRUE(Log::contains("No screen to take the model's picture from", LogLevel::Error));
  std::ifstream in(thumbnail);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an older picture");
  // Either a list that never grew to index 7 or an empty entry there counts as not listed.
  EXPECT_TRUE(GlobalValues::listofList[0].size() <= 7 || !GlobalValues::listofList[0][7]);
  GlobalValues::listofList.clear();
}

// No progress is saved, so the model opens with both parts still to place; back() must still leave
// the scene.
TEST_F(ModelPicture, LeavingAnUnfinishedModelWritesNothing) {
  open({2});
  engine.advance(0.5);
  game->back();
  frame();
  EXPECT_EQ(engine.lastRequestedScene(), "Gallery");
  EXPECT_FALSE(fs::exists(thumbnail()));
  EXPECT_FALSE(listed());
}

TEST_F(ModelPicture, LeavingGoesHomeOrToTheCatalogueAsAsked) {
  openFinished();
  // Each answer differs from the one before, so every load is seen.
  for (const auto& [sceneIdentifier, scene] :
       {std::pair{1, "Home"}, std::pair{0, "Gallery"}, std::pair{3, "Home"}}) {
    SCOPED_TRACE(sceneIdentifier);
    // Framing comes first: it sets the rectangle that the routine reads from the screen.
    game->textureCreation();
    game->startRoutine(game->saveCustomizeScreenshot(0, sceneIdentifier));
    frame();
    EXPECT_EQ(engine.lastRequestedScene(), scene);
    EXPECT_TRUE(fs::exists(thumbnail()));
    // Removing the file makes the next round prove that it wrote its own.
    fs::remove(thumbnail());
  }
}

// Seconds after the model's last part landed, when the player leaves it.
class LeavingInTheFlyIn : public ModelPicture, public ::testing::WithParamInterface<double> {};

// Two of the three one-part groups are already done, so placing one more part finishes the model
// and starts the fly-in that back() interrupts.
TEST_P(LeavingInTheFlyIn, TheThumbnailShowsEveryGroup) {
  saveProgress("2,0", 200.0f / 3.0f);
  open({1, 1, 1});
  engine.advance(0.4);
  placeNextPart();
  // placeNextPart() runs 0.4 s after letting go and the landing takes 0.3 s of it, so 0.1 s of the
  // wait has already passed.
  engine.advance(GetParam() - 0.1);
  game->back();
  frame();
  Result<Picture> written = Picture::load(thumbnail());
  ASSERT_TRUE(written) << written.error();
  ASSERT_EQ(written->width(), 280);
  // The frame spans six units and the model root stands in its middle: each group's cube,
  // half a unit above the one before, covers about 23 pixels.
  const auto background = written->pixel(2, 2);
  for (int j = 0; j < 3; ++j) {
    // The samples are at heights 140, 163 and 186, near the middle of each cube; x is 140 because
    // a single part stands at the centre of its group.
    EXPECT_NE(written->pixel(140, 140 + 23 * j), background) << "group " << j << " is in the picture";
  }
}

// Each value must be above 0.1, which the test subtracts before advancing.
INSTANTIATE_TEST_SUITE_P(Seconds, LeavingInTheFlyIn, ::testing::Values(0.2, 1.2, 1.6, 2.0, 2.6, 6.0));

struct FrameCase {
  const char* name;
  // Half extents in world units around the model position. Wide is 8 by 4 units, so 280 pixels
  // over 8 units gives 35 per unit and a height of 4 * 35 = 140.
  float halfWidth, halfHeight;
  int width, height;  // of the picture, each within 2 pixels
};

class FrameShape : public ModelPicture, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameShape, TheLargerSideOfThePictureIs280Pixels) {
  const FrameCase& c = GetParam();
  Model level = test::levelWithGroups({2});
  const glm::vec3 at = test::kModelPosition;
  // The points are in world space, in the order right, left, top, bottom that levelWithGroups()
  // also uses.
  level.boundaries =
      formatBoundaries({at + glm::vec3(c.halfWidth, 0, 0), at - glm::vec3(c.halfWidth, 0, 0),
                        at + glm::vec3(0, c.halfHeight, 0), at - glm::vec3(0, c.halfHeight, 0)});
  writeLevel(level);
  // A failed assertion inside saveProgress() returns only from that helper; the wrapper makes it
  // end this test too.
  ASSERT_NO_FATAL_FAILURE(saveProgress("0,2", 100.0f));
  // The overload without arguments keeps the level just written; the one taking group sizes would
  // overwrite it with the square default frame.
  open();
  engine.advance(0.5);
  game->back();
  frame();
  Result<Picture> written = Picture::load(thumbnail());
  ASSERT_TRUE(written) << written.error();
  EXPECT_NEAR(written->width(), c.width, 2);
  EXPECT_NEAR(written->height(), c.height, 2);
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameShape,
                         ::testing::Values(FrameCase{"Wide", 4, 2, 280, 140},
                                           FrameCase{"Tall", 1.5f, 3, 140, 280},
                                           FrameCase{"Square", 3, 3, 280, 280}),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ModelPicture, AFramePartlyOffScreenIsClippedToTheScreen) {
  openFinished();
  // The model root 50 pixels from the left edge: its frame, 280 wide, reaches past it.
  const glm::vec3 root = camera->worldToScreenPoint(game->character->transform().position());
  // Passing back the root's own depth moves it sideways only, so its size on the screen stays the
  // same.
  game->character->transform().setPosition(camera->screenToWorldPoint({50.0f, root.y, root.z}));
  game->textureCreation();
  EXPECT_EQ(game->rect.x, 0.0f);
  // Half of 280 is 140, so the frame runs from -90 to 190 and loses the 90 pixels left of the
  // screen edge.
  EXPECT_NEAR(game->rect.width, 50.0f + 140.0f, 2.0f);
  EXPECT_NEAR(game->rect.height, 280.0f, 2.0f);

  game->startRoutine(game->saveCustomizeScreenshot(1, 0));
  frame();
  // The cast drops any fraction: the texture has only the whole pixels of the rectangle.
  EXPECT_EQ(game->texture.width(), static_cast<int>(game->rect.width));
  EXPECT_EQ(game->texture.height(), static_cast<int>(game->rect.height));
  EXPECT_TRUE(Log::contains("This screen has no sharing service; nothing was shared", LogLevel::Error))
      << "this small scene has no sharing service";
  EXPECT_EQ(engine.lastRequestedScene(), "") << "sharing stays in the scene";
  EXPECT_FALSE(fs::exists(thumbnail()));
}

// The first three values after the name set up the device: the permission before the save, the
// reply if the player is asked, and whether the gallery refuses. The last three are the expected
// outcome.
struct GalleryCase {
  const char* name;
  Permission state;
  Permission answer;
  bool galleryFails;
  std::size_t requests;
  int settingsOpened;
  bool saved;
};

// The permission and the photo gallery answer as a test says, and nothing reaches the user's
// own pictures.
class ModelPictureWithDevice : public ModelPicture {
 protected:
  void SetUp() override {
    ModelPicture::SetUp();
    // The service takes ownership of the recorder, so a plain pointer is kept beforehand to script
    // it and read its records.
    auto asking = std::make_unique<RecordingPermission>();
    permission = asking.get();
    RuntimePermission::use(std::move(asking));
    auto recording = std::make_unique<RecordingPhotoGallery>();
    gallery = recording.get();
    PhotoGallery::use(std::move(recording));
  }
  void TearDown() override {
    RuntimePermission::use(nullptr);
    PhotoGallery::use(nullptr);
    ModelPicture::TearDown();
  }

  RecordingPermission* permission = nullptr;
  RecordingPhotoGallery* gallery = nullptr;
};

class GallerySave : public ModelPictureWithDevice, public ::testing::WithParamInterface<GalleryCase> {};

TEST_F(ModelPictureWithDevice, SharingAndSavingLeaveTheModelAtItsOwnScale) {
  openFinished();
  const glm::vec3 scale = game->character->transform().localScale();
  for (const int32_t use : {1, 2, 1}) {
    SCOPED_TRACE(use);
    game->textureCreation();
    // The second call finds the model already enlarged. It must not take that size for the
    // original, or the scale restored below would be wrong.
    game->textureCreation();  // a second press before the picture is taken
    ASSERT_NE(game->character->transform().localScale(), scale) << "enlarged for the picture";
    // With use 0 the 1 would request Home; sharing and saving must ignore it.
    game->startRoutine(game->saveCustomizeScreenshot(use, 1));
    frame();
    EXPECT_EQ(game->character->transform().localScale(), scale);
    EXPECT_NEAR(std::max(game->texture.width(), game->texture.height()), 280, 2);
  }
  EXPECT_EQ(engine.lastRequestedScene(), "") << "sharing and saving stay in the view";
  EXPECT_EQ(gallery->saved.size(), 1u);
}

TEST_P(GallerySave, AsksForStorageAsTheAnswerSaysAndToastsASave) {
  const GalleryCase& c = GetParam();
  permission->state = c.state;
  permission->answer = c.answer;
  gallery->fail = c.galleryFails;
  openFinished();
  game->textureCreation();
  game->startRoutine(game->saveCustomizeScreenshot(2, 0));
  frame();

  EXPECT_EQ(permission->checked, std::vector<std::string>{"android.permission.WRITE_EXTERNAL_STORAGE"});
  EXPECT_EQ(permission->requested.size(), c.requests);
  EXPECT_EQ(permission->settingsOpened, c.settingsOpened);
  // Fatal, so that front() below is not called on an empty list.
  ASSERT_EQ(gallery->saved.size(), c.saved ? 1u : 0u);
  if (c.saved) {
    const RecordingPhotoGallery::Saved& saved = gallery->saved.front();
    EXPECT_EQ(saved.album, "Bloc");
    EXPECT_TRUE(std::regex_match(saved.fileName, std::regex(R"(Bloc_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.png)")))
        << saved.fileName;
    EXPECT_EQ(saved.picture.bytes(), game->texture.bytes());
    EXPECT_FALSE(saved.picture.empty());
  }
  // The toast is visible only after a real save; a refusal or a failing gallery leaves it hidden.
  EXPECT_EQ(toast->_canvasGroup->alpha, c.saved ? 1.0f : 0.0f);
  if (c.saved) {
    EXPECT_EQ(toast->toast_Text->text, "Saved to Gallery ");
  }
  EXPECT_EQ(engine.lastRequestedScene(), "") << "saving stays in the scene";
  EXPECT_FALSE(fs::exists(thumbnail()));
}

// Where no question should be asked, the scripted answer of Granted and DeniedForGood is the
// opposite of the state, so asking by mistake would change the result. DeniedForGood opens the
// settings instead of asking.
INSTANTIATE_TEST_SUITE_P(
    Answers, GallerySave,
    ::testing::Values(
        GalleryCase{"Granted", Permission::Granted, Permission::Denied, false, 0, 0, true},
        GalleryCase{"AskedAndGranted", Permission::ShouldAsk, Permission::Granted, false, 1, 0, true},
        GalleryCase{"AskedAndRefused", Permission::ShouldAsk, Permission::Denied, false, 1, 0, false},
        GalleryCase{"DeniedForGood", Permission::Denied, Permission::Granted, false, 0, 1, false},
        GalleryCase{"GalleryFails", Permission::Granted, Permission::Granted, true, 0, 0, false}),
    [](const ::testing::TestParamInfo<GalleryCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bloc
