/*
 * Checks how a resource path without an extension becomes a shipped file, its bytes or a typed
 * object. The fixture writes a small resources folder, ships it and empties the cache, because
 * files and cache are static state that would leak from one test into the next. Typed loads then
 * go from the cache to the path lookup and on to the loader registered for the type, and small
 * structs record which file that loader was given.
 */
#include "platform/io/resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.h"
#include "platform/io/shipped_files.h"
#include "support/shipped_folder.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

struct Mesh {
  std::string source;
};
struct Picture {
  std::string source;
};

class ResourcesTest : public ::testing::Test {
 protected:
  ResourcesTest() {
    // A file's content is its own relative name, so the bytes read back tell which file was
    // picked. Images/0/70.png is there to catch a lookup that takes "Images/0/7" as a mere prefix.
    for (const char* file : {"Shapes/3.json", "Meshes/3.bin", "Images/0/7.png", "Category/0.png",
                             "Category/0.jpg", "ads/2", "ads/2.png", "Images/0/70.png"}) {
      add(file, file);
    }
    // Lands beside the resources folder but still inside the shipped one, so "../outside" is
    // refused although its file exists.
    add("../outside.txt", "outside");
    test::shipFolder(dir_ / "shipped");
    Resources::clearCache();
  }
  ~ResourcesTest() override {
    Resources::clearCache();
    ShippedFiles::reset();
  }
  fs::path root() const { return dir_ / "shipped" / "resources"; }
  void add(const fs::path& relative, std::string_view content) {
    const fs::path file = root() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }

  // Destroyed after the destructor body has run, so the cache and the shipped files let go of the
  // folder first.
  test::TempDir dir_;
};

TEST_F(ResourcesTest, FindsByPathWithoutExtension) {
  struct Case {
    const char* path;
    const char* file;
  };
  const Case cases[] = {
      {"Shapes/3", "Shapes/3.json"},
      {"Meshes/3", "Meshes/3.bin"},
      {"Images/0/7", "Images/0/7.png"},
      {"Images/0/7.png", "Images/0/7.png"},
      {"Category/0", "Category/0.jpg"},  // several: extensions in order
      {"ads/2", "ads/2"},                // the exact name wins
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Resources::find(c.path), "resources/" + std::string(c.file));
    const auto bytes = Resources::bytes(c.path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.file);
  }
}

TEST_F(ResourcesTest, MissingOrEscapingPathsFindNothing) {
  const std::string absolute = (root() / "Shapes/3.json").string();
  // Several of these would reach a real file if the path were resolved: "Shapes/../Meshes/3" leads
  // to Meshes/3.bin, and the absolute path names 3.json itself. The last string is given its
  // length, 8 + 1 + 5 = 14, to keep the zero byte and what follows; without it the text would end
  // at "Shapes/3", which is found.
  const std::string paths[] = {"Shapes/4",
                               "Nope/3",
                               "Images/0",
                               "Images/0/",
                               "",
                               "../outside",
                               "Images/../../outside",
                               "Shapes/../Meshes/3",
                               absolute,
                               "/Shapes/3",
                               std::string("Shapes/3\0.json", 14)};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(Resources::find(path));
    EXPECT_FALSE(Resources::bytes(path));
  }
}

TEST_F(ResourcesTest, TypedLoadsAreCachedPerTypeAndPath) {
  int meshLoads = 0;
  Resources::setLoader<Mesh>([&](const std::string& file) {
    ++meshLoads;
    return std::make_shared<Mesh>(Mesh{fs::path(file).filename().string()});
  });
  Resources::setLoader<Picture>([](const std::string& file) {
    // Refuses anything but pictures.
    return fs::path(file).extension() == ".png"
               ? std::make_shared<Picture>(Picture{fs::path(file).filename().string()})
               : nullptr;
  });

  const auto first = Resources::load<Mesh>("Meshes/3");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->source, "3.bin");
  // Compares pointers, so the second load must return the same object and not an equal copy.
  EXPECT_EQ(Resources::load<Mesh>("Meshes/3"), first);
  EXPECT_EQ(meshLoads, 1);

  EXPECT_NE(Resources::load<Mesh>("Shapes/3"), first);
  EXPECT_EQ(meshLoads, 2);
  EXPECT_FALSE(Resources::load<Mesh>("Meshes/4"));
  EXPECT_EQ(meshLoads, 2) << "a missing file never reaches the loader";

  EXPECT_EQ(Resources::load<Picture>("Images/0/7")->source, "7.png");
  // The path is already cached as a Mesh. The Picture request must not see that object; it goes to
  // its own loader, which refuses ".bin".
  EXPECT_FALSE(Resources::load<Picture>("Meshes/3"));
  EXPECT_FALSE(Resources::load<std::string>("Meshes/3")) << "no loader for this type";
}

TEST_F(ResourcesTest, ProvidedObjectsNeedNoFileAndStayWithTheirType) {
  auto made = std::make_shared<Mesh>(Mesh{"made in code"});
  // No file has this path, so the object can come from nowhere but the provided entry.
  Resources::provide<Mesh>("Meshes/generated", made);
  Resources::setLoader<Mesh>([](const std::string&) { return std::make_shared<Mesh>(Mesh{"loaded"}); });
  Resources::provide<Mesh>("Meshes/3", made);

  EXPECT_EQ(Resources::load<Mesh>("Meshes/generated"), made);
  EXPECT_EQ(Resources::load<Mesh>("Meshes/3"), made) << "provided beats the file";
  EXPECT_FALSE(Resources::load<Picture>("Meshes/generated"));

  // Clearing drops provided objects but keeps the loader: the generated path now gives nothing,
  // while Meshes/3 is loaded from its file.
  Resources::clearCache();
  EXPECT_FALSE(Resources::load<Mesh>("Meshes/generated"));
  EXPECT_EQ(Resources::load<Mesh>("Meshes/3")->source, "loaded");
}

TEST_F(ResourcesTest, OtherShippedFilesForgetWhatTheOldOnesLoaded) {
  Resources::setLoader<Mesh>([](const std::string& file) {
    Result<std::string> text = ShippedFiles::readText(file);
    return std::make_shared<Mesh>(Mesh{file + ": " + (text ? *text : text.error())});
  });
  EXPECT_EQ(Resources::load<Mesh>("Meshes/3")->source, "resources/Meshes/3.bin: Meshes/3.bin");

  test::TempDir other;
  fs::create_directories(other / "resources/Meshes");
  std::ofstream(other / "resources/Meshes/3.obj") << "other";
  // The cache is not cleared by hand here. Shipping another folder has to drop the old Mesh, or
  // the load below would still answer with 3.bin.
  test::shipFolder(other.path());
  EXPECT_EQ(Resources::load<Mesh>("Meshes/3")->source, "resources/Meshes/3.obj: other");
}

TEST_F(ResourcesTest, AFileTheIndexNamesButThatCannotBeReadIsLoggedAndGivesNothing) {
  // Removed after the folder was shipped, so the lookup succeeds and the failure comes at the
  // read.
  fs::remove(root() / "Images/0/7.png");
  Log::clear();
  EXPECT_EQ(Resources::find("Images/0/7"), "resources/Images/0/7.png") << "the index still names it";
  EXPECT_FALSE(Resources::bytes("Images/0/7"));
  EXPECT_TRUE(Log::contains("Images/0/7.png: cannot open the file", LogLevel::Error));
}

}  // namespace
}  // namespace bloc
