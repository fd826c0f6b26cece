/*
 * Shares a file and a text through the desktop share sheet, which copies them into a folder, opens
 * that folder and puts the text on the clipboard. The fixture replaces the opener and the
 * clipboard with recorders and uses temporary folders, so nothing reaches the real desktop. The
 * last test covers the recording double that stands in for the whole sheet.
 */
#include "platform/device/share_sheet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/device/url_opener.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// The opener is process-wide, so the constructor installs the recorder and the destructor takes it
// out again for the tests that follow.
class DesktopShare : public ::testing::Test {
 protected:
  DesktopShare() {
    auto opener = std::make_unique<RecordingUrlOpener>();
    // The raw pointer is taken before ownership moves away, and is good only until the destructor
    // resets the opener.
    opened = opener.get();
    UrlOpener::use(std::move(opener));
    std::ofstream(source.path() / "screenshot.png", std::ios::binary) << "png bytes";
  }
  ~DesktopShare() override { UrlOpener::use(nullptr); }

  // The clipboard function captures this fixture and reads clipboardFails when it is called, so a
  // test can set the flag after making the sheet. The sheet must not outlive the fixture.
  DesktopShareSheet sheet() {
    return DesktopShareSheet(pictures.path() / "Bloc Shared", [this](std::string_view text) -> Status {
      if (clipboardFails) return failure("no clipboard here");
      clipboard = std::string(text);
      return success();
    });
  }
  std::vector<fs::path> shareFiles() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(pictures.path() / "Bloc Shared"))
      files.push_back(entry.path());
    // Directory iteration has no set order. Sorted by name, files with the same stem come as .png
    // before .txt, which the tests rely on.
    std::sort(files.begin(), files.end());
    return files;
  }

  test::TempDir pictures, source;
  RecordingUrlOpener* opened = nullptr;
  std::string clipboard;
  bool clipboardFails = false;
};

TEST_F(DesktopShare, LeavesThePictureAndTheTextInTheFolderOpensItAndCopiesTheText) {
  DesktopShareSheet desktop = sheet();
  const ShareContent content{{source.path() / "screenshot.png"}, "Bloc", "Look at this\nhttps://store/x\n"};
  ASSERT_TRUE(desktop.share(content));

  const std::vector<fs::path> files = shareFiles();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].extension(), ".png");
  EXPECT_EQ(files[1].extension(), ".txt");
  EXPECT_EQ(files[0].stem(), files[1].stem());
  EXPECT_TRUE(files[0].filename().string().starts_with("Bloc_"));
  EXPECT_EQ(test::fileText(files[0]), "png bytes");
  // The text file holds the subject, a blank line and then the text, while the clipboard gets the
  // text alone.
  EXPECT_EQ(test::fileText(files[1]), "Bloc\n\nLook at this\nhttps://store/x\n");
  EXPECT_EQ(clipboard, content.text);
  EXPECT_EQ(opened->opened, std::vector<std::string>{"file://" + pictures.path().string() + "/Bloc%20Shared"})
      << "the blank is written as an address writes it";

  // A second share within the same second keeps the first.
  ASSERT_TRUE(desktop.share(content));
  // Each share leaves a picture and a text file, so two shares make four.
  EXPECT_EQ(shareFiles().size(), 4u);
}

TEST_F(DesktopShare, AMissingFileFailsAndAFailingClipboardDoesNot) {
  DesktopShareSheet desktop = sheet();
  EXPECT_FALSE(desktop.share({{source.path() / "never-written.png"}, "Bloc", "text"}));
  // The folder is not opened for a share that failed.
  EXPECT_TRUE(opened->opened.empty());

  clipboardFails = true;
  EXPECT_TRUE(desktop.share({{source.path() / "screenshot.png"}, "Bloc", "text"}));
  // Two files are those of the second share alone, so the failed one left nothing behind, and the
  // lost clipboard did not stop the text file from being written.
  EXPECT_EQ(shareFiles().size(), 2u);
  EXPECT_EQ(opened->opened.size(), 1u);
}

TEST(ShareSheet, ATestDoubleRecordsWhatTheFilesHeldUntilTheSystemSheetComesBack) {
  test::TempDir dir;
  std::ofstream(dir.path() / "a.png", std::ios::binary) << "first";
  auto installed = std::make_unique<RecordingShareSheet>();
  RecordingShareSheet& recording = *installed;
  ShareSheet::use(std::move(installed));

  // The second file does not exist. The double still succeeds and records empty bytes for it.
  ASSERT_TRUE(ShareSheet::current().share({{dir.path() / "a.png", dir.path() / "none.png"}, "s", "t"}));
  // Overwriting the file afterwards shows that the double read the contents during the share and
  // did not just keep the path.
  std::ofstream(dir.path() / "a.png", std::ios::binary) << "second";
  ASSERT_EQ(recording.shared.size(), 1u);
  EXPECT_EQ(recording.shared[0].content.subject, "s");
  const std::string held(recording.shared[0].fileBytes[0].begin(), recording.shared[0].fileBytes[0].end());
  EXPECT_EQ(held, "first");
  EXPECT_TRUE(recording.shared[0].fileBytes[1].empty());
  recording.fail = true;
  EXPECT_FALSE(ShareSheet::current().share({}));

  ShareSheet::use(nullptr);
  EXPECT_NE(dynamic_cast<DesktopShareSheet*>(&ShareSheet::current()), nullptr);
}

}  // namespace
}  // namespace bloc
