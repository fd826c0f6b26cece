/*
 * Saves small pictures through the desktop gallery into a temporary folder and reads the files
 * back to compare size and bytes. The other tests cover refused saves, the lookup of the pictures
 * folder in the text of a user directories file, and the recording double. A save reports its
 * outcome as a Permission, with Denied also standing for failures that have nothing to do with
 * permissions.
 */
#include "platform/device/photo_gallery.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "support/temp_dir.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// Red grows by 40 per column up to 200 and green by 60 per row up to 180, so no two pixels are
// alike and a flipped or shifted picture cannot compare equal.
Picture gradient() {
  Picture picture(6, 4, 3);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, {x * 40, y * 60, 200, 255});
  }
  return picture;
}

TEST(DesktopPhotoGallery, SavesAPngIntoTheAlbumFolder) {
  test::TempDir pictures;
  DesktopPhotoGallery gallery(pictures.path());
  const Picture picture = gradient();
  // The album folder does not exist yet, so this save has to create it.
  ASSERT_EQ(gallery.save(picture, "Bloc", "Bloc_2026-01-02_03-04-05.png"), Permission::Granted);
  Result<Picture> saved = Picture::load(pictures.path() / "Bloc" / "Bloc_2026-01-02_03-04-05.png");
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(saved->width(), 6);
  EXPECT_EQ(saved->height(), 4);
  EXPECT_EQ(saved->bytes(), picture.bytes()) << "rows come back in the same order";

  // Names go by the second: two more saves within it keep every picture.
  ASSERT_EQ(gallery.save(Picture(2, 2, 3), "Bloc", "Bloc_2026-01-02_03-04-05.png"), Permission::Granted);
  // The three saves differ in size, so the widths below tell which picture ended up under which
  // name: the first keeps the plain name, later ones get _2 and _3 before the extension.
  ASSERT_EQ(gallery.save(Picture(3, 3, 3), "Bloc", "Bloc_2026-01-02_03-04-05.png"), Permission::Granted);
  EXPECT_EQ(Picture::load(pictures.path() / "Bloc" / "Bloc_2026-01-02_03-04-05.png")->width(), 6);
  EXPECT_EQ(Picture::load(pictures.path() / "Bloc" / "Bloc_2026-01-02_03-04-05_2.png")->width(), 2);
  EXPECT_EQ(Picture::load(pictures.path() / "Bloc" / "Bloc_2026-01-02_03-04-05_3.png")->width(), 3);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(pictures.path() / "Bloc")) ++files;
  EXPECT_EQ(files, 3u);
}

TEST(DesktopPhotoGallery, AnAlbumThatCannotBeMadeIsRefused) {
  test::TempDir pictures;
  // A plain file already holds the album's name, so no directory can be created there.
  std::ofstream(pictures.path() / "Bloc") << "a file where the album should be";
  DesktopPhotoGallery gallery(pictures.path());
  EXPECT_EQ(gallery.save(gradient(), "Bloc", "a.png"), Permission::Denied);
  // This album could be created, which leaves the empty picture as the reason for the refusal. No
  // file may be left behind for it.
  EXPECT_EQ(gallery.save(Picture(), "Other", "empty.png"), Permission::Denied) << "nothing to encode";
  EXPECT_FALSE(fs::exists(pictures.path() / "Other" / "empty.png"));
}

TEST(DesktopPhotoGallery, FindsThePicturesFolderInTheUserDirectories) {
  struct Case {
    const char* text;
    std::optional<fs::path> folder;
  };
  // $HOME is replaced by the folder passed in, an absolute path is taken as it stands, and a
  // relative path or a missing pictures entry gives no folder. The first text also has a comment
  // and another entry to skip, and the second has no final newline.
  const Case cases[] = {
      {"# written by "
       "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       fs::path("/home/ann/Bilder")},
      {"XDG_PICTURES_DIR=\"/srv/photos\"", fs::path("/srv/photos")},
      {"XDG_PICTURES_DIR=\"relative/not/allowed\"", std::nullopt},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DesktopPhotoGallery::picturesFolderIn(c.text, "/home/ann"), c.folder);
  }
  // The real lookup depends on the machine running the test, so only a non-empty answer can be
  // expected.
  EXPECT_FALSE(DesktopPhotoGallery::picturesFolder().empty());
}

TEST(PhotoGallery, ARecordingDoubleKeepsWhatItWasGivenOrFailsAsTold) {
  auto installed = std::make_unique<RecordingPhotoGallery>();
  RecordingPhotoGallery& recording = *installed;
  PhotoGallery::use(std::move(installed));
  EXPECT_EQ(PhotoGallery::current().save(gradient(), "Bloc", "one.png"), Permission::Granted);
  recording.fail = true;
  EXPECT_EQ(PhotoGallery::current().save(gradient(), "Bloc", "two.png"), Permission::Denied);
  // The failed save was not recorded, so the first one is still the only entry.
  ASSERT_EQ(recording.saved.size(), 1u);
  EXPECT_EQ(recording.saved[0].album, "Bloc");
  EXPECT_EQ(recording.saved[0].fileName, "one.png");
  EXPECT_EQ(recording.saved[0].picture.bytes(), gradient().bytes());
  PhotoGallery::use(nullptr);
  EXPECT_NE(dynamic_cast<DesktopPhotoGallery*>(&PhotoGallery::current()), nullptr);
}

}  // namespace
}  // namespace bloc
