/*
 * Checks that the index in a shipped folder decides what may be read, whatever else lies on disk.
 * The fixture builds a folder whose index and contents disagree on purpose, and a test opens it
 * before asking for names or bytes. The opened folder is static state, so it is reset after a
 * fixture test and before the tests that rely on the default folder. The last test turns to the
 * real build output and compares its index with the source assets.
 */
#include "platform/io/shipped_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// Creates the missing parent folders first, since a stream cannot open a file in a folder that
// does not exist. Binary mode keeps the bytes as given, so line ends in an index stay exactly as a
// test wrote them.
void write(const fs::path& file, std::string_view content) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

// A shipped folder written by hand: the index names some files that are there, one that is
// not, and leaves out one that is.
class ShippedFilesTest : public ::testing::Test {
 protected:
  ShippedFilesTest() {
    write(root() / "settings.json", "{\"a\": 1}");
    write(root() / "shipped/Json Files/0/0.json", "{}");
    write(root() / "empty.txt", "");
    write(root() / "unlisted.txt", "not shipped");
    // A real file just outside the root, so refusing "../x" cannot be explained by the file being
    // absent.
    write(dir_ / "x", "beside the shipped folder");
    fs::create_directories(root() / "shipped/folder");
    write(root() / "index.txt",
          "empty.txt\nsettings.json\nshipped/Json Files/0/0.json\nshipped/Json Files/0/1.json\n"
          "shipped/folder\n");
  }
  ~ShippedFilesTest() override { ShippedFiles::reset(); }
  fs::path root() const { return dir_ / "root"; }

  test::TempDir dir_;
};

struct ReadCase {
  const char* name;
  bool ok;
  const char* bytesOrError;  // the file's bytes, or a part of the failure's message
};

TEST_F(ShippedFilesTest, ReadsIndexedFilesWholeAndRefusesTheRest) {
  ASSERT_TRUE(ShippedFiles::open(root().string()));
  // Two kinds of failure are told apart by message. A name that is indexed but has no file fails
  // on opening; a name the index lacks is refused, even when it would resolve to a good file, as
  // "shipped/../settings.json" does. An empty file is a success with no bytes.
  const ReadCase cases[] = {
      {"settings.json", true, "{\"a\": 1}"},
      {"shipped/Json Files/0/0.json", true, "{}"},
      {"empty.txt", true, ""},
      {"shipped/Json Files/0/1.json", false, "1.json: cannot open the file"},
      {"unlisted.txt", false, "\"unlisted.txt\" is not one of the shipped files"},
      {"../x", false, "\"../x\" is not one of the shipped files"},
      {"shipped/../settings.json", false, "is not one of the shipped files"},
      {"/settings.json", false, "is not one of the shipped files"},
      {"", false, "is not one of the shipped files"},
      {"shipped/Json Files/0", false, "is not one of the shipped files"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<std::vector<std::uint8_t>> bytes = ShippedFiles::read(c.name);
    // The message asks the result first, because an error text is there to read only after a
    // failure.
    ASSERT_EQ(bytes.ok(), c.ok) << (bytes ? "read" : bytes.error());
    if (c.ok) {
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.bytesOrError);
    } else {
      EXPECT_NE(bytes.error().find(c.bytesOrError), std::string::npos) << bytes.error();
    }
  }
}

TEST_F(ShippedFilesTest, AReadThatEndsShortOfTheSizeIsAFailure) {
  ASSERT_TRUE(ShippedFiles::open(root().string()));
  // A folder opens as a file with a size, but no byte of it can be read.
  const Result<std::vector<std::uint8_t>> bytes = ShippedFiles::read("shipped/folder");
  ASSERT_FALSE(bytes);
  EXPECT_NE(bytes.error().find("shipped/folder"), std::string::npos) << bytes.error();
}

TEST_F(ShippedFilesTest, ListsIndexedNamesByPrefix) {
  ASSERT_TRUE(ShippedFiles::open(root().string()));
  // 0/1.json is listed although it is not on disk: names come from the index, not from a folder
  // walk.
  EXPECT_EQ(ShippedFiles::namesStartingWith("shipped/Json Files/0/"),
            (std::vector<std::string>{"shipped/Json Files/0/0.json", "shipped/Json Files/0/1.json"}));
  EXPECT_TRUE(ShippedFiles::namesStartingWith("shipped/Json Files/1/").empty());
  EXPECT_TRUE(ShippedFiles::contains("empty.txt"));
  EXPECT_FALSE(ShippedFiles::contains("unlisted.txt"));
  EXPECT_EQ(ShippedFiles::root(), root().string());
}

TEST_F(ShippedFilesTest, WithoutAGoodIndexNothingIsShipped) {
  struct Case {
    const char* index;  // nullptr: no index at all
    const char* error;
  };
  // The number in an expected error is the first bad line, counted from 1: in
  // "settings.json\n../x\n" the first line is fine and the second climbs out. The others fail on
  // an empty path part and on a backslash.
  for (const Case& c :
       {Case{nullptr, "no index of the shipped files"}, Case{"settings.json\n../x\n", "line 2"},
        Case{"settings.json\nshipped//a\n", "line 2"}, Case{"a\\b\n", "line 1"}}) {
    SCOPED_TRACE(c.index ? c.index : "none");
    // Removes the index of the round before, so the null case truly has none.
    fs::remove(root() / "index.txt");
    if (c.index) write(root() / "index.txt", c.index);
    const Status opened = ShippedFiles::open(root().string());
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().find(c.error), std::string::npos) << opened.error();
    // The file is on disk, and some of these indexes name it on a good line, but one bad line
    // voids the whole index.
    EXPECT_FALSE(ShippedFiles::read("settings.json"));
  }
}

TEST_F(ShippedFilesTest, WindowsLineEndsAndBlankLinesInTheIndexAreHarmless) {
  // Mixes both line ends, two blank lines and a last line without an end. If the carriage return
  // were kept, the first name would be "settings.json\r" and the read below would miss it.
  write(root() / "index.txt", "settings.json\r\n\r\n\nempty.txt");
  ASSERT_TRUE(ShippedFiles::open(root().string()));
  EXPECT_TRUE(ShippedFiles::read("settings.json"));
  EXPECT_TRUE(ShippedFiles::read("empty.txt"));
}

TEST(ShippedFilesChoice, TheEnvironmentNamesTheFolderElseTheBuildsAssetsBesideTheBinary) {
  ShippedFiles::reset();
  ::unsetenv("BLOC_ASSETS_DIR");
  EXPECT_TRUE(fs::equivalent(ShippedFiles::chooseRoot(), fs::path(BLOC_TEST_BINARY_DIR) / "assets"));
  ::setenv("BLOC_ASSETS_DIR", "/somewhere/else", 1);
  // The folder need not exist: the choice hands back the variable's text.
  EXPECT_EQ(ShippedFiles::chooseRoot(), "/somewhere/else");
  ::unsetenv("BLOC_ASSETS_DIR");
}

// The index the build writes holds every asset of the sources and the fonts, and nothing else.
TEST(BuildAssets, TheIndexNamesEverySourceAssetAndTheShippedFonts) {
  // No open call follows, so the queries below depend on the default folder being found without
  // one.
  ShippedFiles::reset();
  const fs::path sources(BLOC_SOURCE_ASSETS_DIR);
  std::size_t own = 0;
  for (const char* folder : {"shipped", "resources"}) {
    for (const auto& entry : fs::recursive_directory_iterator(sources / folder)) {
      if (!entry.is_regular_file()) continue;
      // Made relative to the sources and given forward slashes, which is the form the index uses.
      const std::string name = entry.path().lexically_relative(sources).generic_string();
      EXPECT_TRUE(ShippedFiles::contains(name)) << name;
      ++own;
    }
  }
  // Guards against an almost empty walk, which would let the loop above pass without proving much.
  EXPECT_GT(own, 100u);
  const std::vector<std::string> fonts = ShippedFiles::namesStartingWith("fonts/");
  EXPECT_EQ(fonts, (std::vector<std::string>{"fonts/Comfortaa-Regular.ttf", "fonts/DejaVuSans.ttf",
                                             "fonts/MaterialIcons-Regular.ttf"}));
  // The empty prefix matches all names, so the total exposes extra entries that the loop cannot
  // see. With 120 source files it would be 120 + 3 + 1 = 124.
  EXPECT_EQ(ShippedFiles::namesStartingWith("").size(), own + fonts.size() + 1) << "and settings.json";
  const Result<std::vector<std::uint8_t>> level = ShippedFiles::read("shipped/Json Files/0/49.json");
  ASSERT_TRUE(level) << level.error();
  EXPECT_EQ(level->size(), fs::file_size(sources / "shipped/Json Files/0/49.json"));
}

}  // namespace
}  // namespace bloc
