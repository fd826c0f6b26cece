// Pictures of the play screen, read from real pixels: the model on white without controls,
// shared through the share sheet or saved into the gallery, from the play screen and from the
// completion view.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>

#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/screen_capture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "playui/play_controls_fixture.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// Opens a model, asks for a picture through a button or a direct call, steps the engine so the
// capture can happen, and then inspects the result. Pixels are judged against the area the model
// covers: white outside it means the controls were left out, and many marks outside it mean they
// are back. Shares, saved pictures and permission requests land in recording objects, so tests
// read what was handed over. The last tests run without a screen, where a requested capture
// produces no file.
const glm::u8vec4 kWhite{255, 255, 255, 255};

class PlayPictures : public test::PlayControls {
 protected:
  // A fatal failure inside withScreen only leaves that function; the wrapper ends SetUp too, and
  // googletest then skips the test body.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(withScreen()); }

  // The model's frame on screen, widened by a margin: everything of the model lies inside.
  RectInt modelArea() const {
    // The frame is found by position: it must be the last child of the character, and its first
    // four children must mark the corners.
    const SceneObject& frame = *game->character->child(game->character->childCount() - 1);
    // The bounds start inverted, so the first corner replaces all four values.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (std::size_t q = 0; q < 4; ++q) {
      const glm::vec3 p = camera->worldToScreenPoint(frame.child(q)->transform().position());
      left = std::min(left, p.x), right = std::max(right, p.x);
      bottom = std::min(bottom, p.y), top = std::max(top, p.y);
    }
    const float margin = 60.0f;
    // The margin is taken off the left and bottom once and added to the size twice, so it lies on
    // both sides. Corners at x 200 and 800 give x 140 and width 720, which ends at 860.
    return {static_cast<int>(left - margin), static_cast<int>(bottom - margin),
            static_cast<int>(right - left + 2 * margin), static_cast<int>(top - bottom + 2 * margin)};
  }
  // How many pixels outside `area` are not white.
  static int markedOutside(const Picture& picture, RectInt area) {
    // Looks at every third pixel in both directions, so the result counts samples. A 1080 by 1920
    // picture has 360 times 640, or 230400, of them, and the thresholds in the tests are in that
    // unit.
    int marked = 0;
    for (int y = 0; y < picture.height(); y += 3) {
      for (int x = 0; x < picture.width(); x += 3) {
        // The right and upper limits are exclusive: x 140 with width 720 covers 140 to 859.
        const bool inside = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
        if (!inside && picture.pixel(x, y) != kWhite) ++marked;
      }
    }
    return marked;
  }
  // One sample that is not white is enough, so this tells that something is drawn in the area, not
  // that the whole model is there.
  static bool modelShows(const Picture& picture, RectInt area) {
    for (int y = area.y; y < area.y + area.height; y += 2) {
      for (int x = area.x; x < area.x + area.width; x += 2) {
        if (picture.pixel(x, y) != kWhite) return true;
      }
    }
    return false;
  }
  // The order is fixed because activeStates turns it into a list that tests compare entry by
  // entry, before and after a capture.
  std::vector<SceneObject*> controls() const {
    return {game->topIcons->child(0), game->bottomIcons.get(), ui->fireCrackersCamera.get(),
            engine.find("Canvas")->findChild("Scroller")};
  }
  std::vector<bool> activeStates() const {
    std::vector<bool> states;
    // A control that was not found counts as inactive instead of being dereferenced. This reads
    // activeSelf, so a hidden parent does not change the entry.
    for (SceneObject* control : controls()) states.push_back(control && control->activeSelf());
    return states;
  }
  fs::path shareFile() const { return data / "screenshot.png"; }
};

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// The share path is looked up below the canvas.
struct Screen {
  const char* name;
  bool finished;      // the completion view with fireworks, or the play screen
  const char* share;  // the share button there
};

class PictureOfEachScreen : public PlayPictures, public ::testing::WithParamInterface<Screen> {};

TEST_P(PictureOfEachScreen, ShowsTheModelOnWhiteWithoutControlsAndSharesIt) {
  const Screen& s = GetParam();
  ASSERT_NO_FATAL_FAILURE(useAddresses(""));
  openModel(s.finished);
  if (s.finished) {
    ASSERT_TRUE(game->fireCrackers->activeSelf()) << "fireworks are on";
  }
  const std::vector<bool> before = activeStates();
  const glm::vec4 sky = camera->backgroundColor;
  // With a white sky the later check that the colour is restored would pass even if nothing had
  // been put back.
  ASSERT_NE(sky, glm::vec4(1.0f));

  tap(canvasChild(s.share));
  // This is a reference to the controls' own texture, so another capture through them in this test
  // would change what is compared below.
  const Picture& picture = ui->texture;
  ASSERT_EQ(picture.width(), 1080) << "the whole screen, not the catalogue's thumbnail";
  ASSERT_EQ(picture.height(), 1920);
  const RectInt area = modelArea();
  EXPECT_EQ(markedOutside(picture, area), 0) << "white around the model: no buttons, bars, strip or sparks";
  EXPECT_TRUE(modelShows(picture, area));

  // The controls come back as they were, on the very next frame.
  EXPECT_EQ(activeStates(), before);
  EXPECT_EQ(camera->backgroundColor, sky);
  // The states are restored already, but the screen still holds the old drawing; one more frame is
  // needed before its pixels are read.
  engine.frame(kStep);
  const Picture shown = ScreenCapture::readPixels({0, 0, 1080, 1920});
  EXPECT_GT(markedOutside(shown, area), 1000) << "sky and controls are drawn again";

  ASSERT_EQ(shares->shared.size(), 1u);
  const RecordingShareSheet::Shared& shared = shares->shared[0];
  EXPECT_EQ(shared.content.files, std::vector<fs::path>{shareFile()});
  EXPECT_EQ(shared.content.subject, "Bloc");
  EXPECT_EQ(
      shared.content.text,
      "Explore and release your Inner artist as did I\nhttps://store.example/app?id=com.blocgames.bloc\n");
  // Equal bytes after decoding show that the file format lost nothing, so no tolerance is needed.
  Result<Picture> sent = Picture::decode(shared.fileBytes[0]);
  ASSERT_TRUE(sent) << sent.error();
  EXPECT_EQ(sent->bytes(), picture.bytes()) << "the file holds the captured screen";
}

INSTANTIATE_TEST_SUITE_P(Screens, PictureOfEachScreen,
                         ::testing::Values(Screen{"CompletionView", true, "BottomIcons/Share"},
                                           Screen{"PlayScreen", false, "MiddleIcons/Share"}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PlayPictures, TwoCapturesInOneFrameBothShowWhiteAndTheSkyComesBack) {
  openModel(true);
  const glm::vec4 sky = camera->backgroundColor;
  const std::vector<bool> before = activeStates();
  // Both requests come before a single frame. If one of them remembered the white set for the
  // other as the sky, the background would stay white afterwards.
  ui->share();
  ui->downloadImageToGallery();
  engine.frame(kStep);
  EXPECT_EQ(camera->backgroundColor, sky);
  EXPECT_EQ(activeStates(), before);
  ASSERT_EQ(shares->shared.size(), 1u);
  ASSERT_EQ(gallery->saved.size(), 1u);
  const RectInt area = modelArea();
  EXPECT_EQ(markedOutside(gallery->saved[0].picture, area), 0);
  Result<Picture> sent = Picture::decode(shares->shared[0].fileBytes[0]);
  ASSERT_TRUE(sent) << sent.error();
  EXPECT_EQ(markedOutside(*sent, area), 0);

  // And a later capture still knows the sky.
  ui->share();
  engine.frame(kStep);
  EXPECT_EQ(camera->backgroundColor, sky);
}

TEST_F(PlayPictures, ACaptureInTheFrameTheCompletionViewOpensLeavesItsIconsAsItSetThem) {
  openModel(false);
  ui->share();
  // The share was asked for while the row was hidden and the strip shown, and done() swaps the
  // two. Putting back the states from before the request would undo that swap, which the next two
  // checks would catch.
  game->done();  // in the same frame, before the picture is taken
  engine.frame(kStep);
  EXPECT_TRUE(game->bottomIcons->activeSelf()) << "the completion view's row stays";
  EXPECT_FALSE(canvasChild("Scroller").activeSelf()) << "the part strip stays hidden";
  EXPECT_EQ(markedOutside(ui->texture, modelArea()), 0);

  ui->downloadImageToGallery();
  game->back();  // back to play in the frame of the capture
  engine.frame(kStep);
  EXPECT_FALSE(game->bottomIcons->activeSelf());
  EXPECT_TRUE(canvasChild("Scroller").activeSelf());
  // The earlier frame took the picture; this one draws the restored controls so that they can be
  // read from the screen.
  engine.frame(kStep);
  EXPECT_GT(markedOutside(ScreenCapture::readPixels({0, 0, 1080, 1920}), modelArea()), 1000)
      << "the controls are drawn again";
}

TEST_F(PlayPictures, ABannerOnItsOwnCanvasIsLeftOutToo) {
  openModel(false);
  SceneObject& banner = engine.createObject("Banner");
  Canvas& bannerCanvas = banner.addComponent<Canvas>();
  bannerCanvas.sortingOrder = 10;
  SceneObject& strip = banner.createChild("Ad");
  // The strip runs along the bottom edge, 150 high, so the pixel probed at (540, 50) lies within
  // it.
  RectTransform::of(strip).set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150});
  strip.addComponent<Image>().color = {1.0f, 0.0f, 0.0f, 1.0f};
  engine.frame(kStep);
  // Proves that the banner is really drawn; otherwise its absence from the picture would mean
  // nothing.
  ASSERT_EQ(ScreenCapture::readPixels({540, 50, 1, 1}).pixel(0, 0), glm::u8vec4(255, 0, 0, 255));

  ui->share();
  engine.frame(kStep);
  EXPECT_EQ(markedOutside(ui->texture, modelArea()), 0);
  // The canvas is enabled again once the picture is taken, but red returns to the screen only with
  // the following frame.
  EXPECT_TRUE(bannerCanvas.enabled());
  engine.frame(kStep);
  EXPECT_EQ(ScreenCapture::readPixels({540, 50, 1, 1}).pixel(0, 0), glm::u8vec4(255, 0, 0, 255));
}

// The state is what the permission check finds, and the answer is what a request would give. The
// last three fields are the expected number of requests, of visits to the settings, and whether a
// picture is saved.
struct GalleryCase {
  const char* name;
  Permission state;
  Permission answer;
  std::size_t requests;
  int settingsOpened;
  bool saved;
};

class SaveFromThePlayScreen : public PlayPictures, public ::testing::WithParamInterface<GalleryCase> {};

TEST_P(SaveFromThePlayScreen, AsksForStorageAsTheAnswerSays) {
  const GalleryCase& c = GetParam();
  permission->state = c.state;
  permission->answer = c.answer;
  openModel(false);
  tap(canvasChild("MiddleIcons/Save"));

  EXPECT_EQ(permission->checked, std::vector<std::string>{"android.permission.WRITE_EXTERNAL_STORAGE"});
  EXPECT_EQ(permission->requested.size(), c.requests);
  EXPECT_EQ(permission->settingsOpened, c.settingsOpened);
  // This has to stop the test on a mismatch, because the first saved entry is indexed below.
  ASSERT_EQ(gallery->saved.size(), c.saved ? 1u : 0u);
  Toast& toast = *Toast::current;
  if (c.saved) {
    const RecordingPhotoGallery::Saved& saved = gallery->saved[0];
    EXPECT_EQ(saved.album, "Bloc");
    EXPECT_TRUE(std::regex_match(saved.fileName, std::regex(R"(Bloc_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.png)")))
        << saved.fileName;
    EXPECT_EQ(saved.picture.width(), 1080);
    EXPECT_EQ(saved.picture.bytes(), ui->texture.bytes());
    EXPECT_EQ(toast.toast_Text->text, "Saved to Gallery ");
  }
  // The toast's opacity tells whether a message is up: full after a save, and zero when nothing
  // was saved.
  EXPECT_EQ(toast._canvasGroup->alpha, c.saved ? 1.0f : 0.0f);
  EXPECT_TRUE(shares->shared.empty());
}

// The first and last rows carry an answer opposite to their state. A needless request would
// therefore show in the request count, and in the last row its Granted answer could also let a
// save through.
INSTANTIATE_TEST_SUITE_P(
    Answers, SaveFromThePlayScreen,
    ::testing::Values(GalleryCase{"Granted", Permission::Granted, Permission::Denied, 0, 0, true},
                      GalleryCase{"AskedAndGranted", Permission::ShouldAsk, Permission::Granted, 1, 0, true},
                      GalleryCase{"AskedAndRefused", Permission::ShouldAsk, Permission::Denied, 1, 0, false},
                      GalleryCase{"DeniedForGood", Permission::Denied, Permission::Granted, 0, 1, false}),
    [](const ::testing::TestParamInfo<GalleryCase>& info) { return std::string(info.param.name); });

TEST_F(PlayPictures, TheCompletionViewSavesTheWholeScreen) {
  openModel(true);
  tap(canvasChild("BottomIcons/Save"));
  ASSERT_EQ(gallery->saved.size(), 1u);
  EXPECT_EQ(gallery->saved[0].picture.width(), 1080);
  EXPECT_EQ(gallery->saved[0].picture.height(), 1920);
}

TEST_F(PlayPictures, AShareWithoutASharingServiceIsLoggedAndDoesNothing) {
  openModel(false);
  engine.destroy(*engine.find("Sharing"));
  // The frame lets the destruction take effect before the static pointer is tested.
  engine.frame(kStep);
  ASSERT_FALSE(Sharing::sharing);
  tap(canvasChild("MiddleIcons/Share"));
  EXPECT_TRUE(shares->shared.empty());
  EXPECT_FALSE(fs::exists(shareFile()));
  EXPECT_TRUE(Log::contains("This screen has no sharing service; nothing was shared", LogLevel::Error));
  // White would have a blue of 1.0, so 0.98 shows that the capture's background did not stay.
  EXPECT_EQ(camera->backgroundColor.b, 0.98f) << "the sky is back";
}

TEST_F(PlayPictures, AnEmptyPictureSharesAFreshCaptureNeverTheOldFile) {
  openModel(false);
  // The text is no valid picture, so the decoding below would fail if this old file were shared.
  std::ofstream(shareFile(), std::ios::binary) << "the last share";
  Sharing::sharing->ShareScreenshotWithText(Picture());
  // No time has passed since the call, so the removal must happen within it, ahead of the capture.
  EXPECT_FALSE(fs::exists(shareFile())) << "the old file goes first";
  // An empty picture makes the service capture the screen itself, which needs some frames before
  // the file can be shared.
  engine.advance(0.2);
  ASSERT_EQ(shares->shared.size(), 1u);
  Result<Picture> sent = Picture::decode(shares->shared[0].fileBytes[0]);
  ASSERT_TRUE(sent) << sent.error();
  EXPECT_EQ(sent->width(), 1080);
}

TEST_F(PlayPictures, AGivenPictureIsSharedWithoutWaiting) {
  openModel(false);
  Picture icon(4, 4, 3);
  // One coloured pixel makes the bytes differ from those of a blank picture.
  icon.setPixel(1, 1, {10, 20, 30, 255});
  Sharing::sharing->ShareScreenshotWithText(icon);
  // A single frame is enough here because the pixels are supplied and no capture has to be
  // awaited.
  engine.frame(kStep);
  ASSERT_EQ(shares->shared.size(), 1u);
  EXPECT_EQ(Picture::decode(shares->shared[0].fileBytes[0])->bytes(), icon.bytes());
  std::size_t files = 0;
  // The iterator does not descend into folders, so the level folder counts as one entry however
  // much it holds. A leftover temporary file would make the count 3.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(data.path())) ++files;
  const std::size_t levelsAndShare = 2;  // "Json Files" and the picture, no temporary beside it
  EXPECT_EQ(files, levelsAndShare);
}

TEST_F(PlayPictures, AScreenshotIsDatedAndSharedWithThePlaceholderTexts) {
  openModel(false);
  Sharing::sharing->Screenshot();
  engine.advance(0.2);
  ASSERT_EQ(shares->shared.size(), 1u);
  const ShareContent& content = shares->shared[0].content;
  EXPECT_EQ(content.subject, "Subject goes here");
  EXPECT_EQ(content.text, "Hello world!");
  ASSERT_EQ(content.files.size(), 1u);
  // The file must lie directly in the data folder, the level at which Clear_SavedScreenShots
  // removes pictures.
  EXPECT_EQ(content.files[0].parent_path(), data.path());
  EXPECT_TRUE(std::regex_match(content.files[0].filename().string(),
                               std::regex(R"(\d\d-\d\d-\d{4}_\d\d:\d\d:\d\d_screenshot\.png)")))
      << content.files[0];
  EXPECT_EQ(Picture::decode(shares->shared[0].fileBytes[0])->height(), 1920);
}

TEST_F(PlayPictures, SharingWhileLeavingForHomeEndsQuietly) {
  openModel(true);
  // The scene change is requested first, so the share begins in a scene that is about to go; the
  // frame and the half second after it cover both the capture and the switch.
  ui->home();
  ui->share();
  engine.frame(kStep);
  EXPECT_EQ(engine.lastRequestedScene(), "Home");
  engine.advance(0.5);
  EXPECT_EQ(engine.sceneName(), "Home");
  // The home screen has a sharing service of its own; the play scene's went with its scene.
  ASSERT_TRUE(Sharing::sharing);
  // The static pointer must refer to the new scene's object. An old service that cleared it on its
  // way out, after the new one had registered, would leave it empty.
  EXPECT_EQ(&Sharing::sharing->object(), engine.find("Sharing"));
  EXPECT_EQ(engine.find("PlayControls"), nullptr);
}

// Without a screen the capture never comes; the share gives up instead of waiting for ever.
using SharingWithoutScreen = test::PlayControls;

TEST_F(SharingWithoutScreen, GivesUpAfterAFewSecondsWithAToast) {
  openModel(false);
  Sharing::sharing->ShareScreenshotWithText(Picture());
  // Stops 0.2 seconds short of the limit, where giving up would be too early; the 0.4 seconds
  // below then end 0.2 seconds past it.
  engine.advance(Sharing::kFileWaitSeconds - 0.2);
  EXPECT_FALSE(Log::contains("Gave up sharing: " + (data / "screenshot.png").string() + " was not written",
                             LogLevel::Error));
  engine.advance(0.4);
  EXPECT_TRUE(shares->shared.empty());
  EXPECT_TRUE(Log::contains("Gave up sharing: " + (data / "screenshot.png").string() + " was not written",
                            LogLevel::Error));
  EXPECT_EQ(Toast::current->toast_Text->text, "The picture could not be shared");
}

TEST_F(SharingWithoutScreen, ClearingRemovesOnlyTheTopLevelPngFiles) {
  openModel(false);
  // The folders are made first because an output stream creates a file but not its missing
  // parents.
  fs::create_directories(data / "List" / "0");
  fs::create_directories(data / "deeper");
  // Each file tests one condition: the two top-level pictures must go, notes.txt has another
  // extension, and kept.png has the right extension but lies one folder down.
  for (const fs::path& file :
       {data / "screenshot.png", data / "01-02-2026_03:04:05_screenshot.png", data / "notes.txt",
        data / "List" / "0" / "3.jpg", data / "deeper" / "kept.png"}) {
    std::ofstream(file) << "x";
  }
  Sharing::sharing->Clear_SavedScreenShots();
  EXPECT_FALSE(fs::exists(data / "screenshot.png"));
  EXPECT_FALSE(fs::exists(data / "01-02-2026_03:04:05_screenshot.png"));
  EXPECT_TRUE(fs::exists(data / "notes.txt"));
  EXPECT_TRUE(fs::exists(data / "List" / "0" / "3.jpg"));
  EXPECT_TRUE(fs::exists(data / "deeper" / "kept.png"));
}

}  // namespace
}  // namespace bloc
