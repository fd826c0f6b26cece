#include "platform/io/resources.h"

#include <gtest/gtest.h>

#include <fstream>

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
    for (const char* file : {"Shapes/3.json", "Meshes/3.bin", "Images/0/7.png", "Category/0.png",
                             "Category/0.jpg", "ads/2", "ads/2.png", "Images/0/70.png"}) {
      add(file, file);
    }
    add("../outside.txt", "outside");
    Resources::setRoot(root());
    Resources::clearCache();
  }
  ~ResourcesTest() override {
    Resources::clearCache();
    Resources::setRoot({});
  }
  fs::path root() const { return dir_ / "root"; }
  void add(const fs::path& relative, std::string_view content) {
    const fs::path file = root() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }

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
    EXPECT_EQ(Resources::find(c.path), root() / c.file);
    const auto bytes = Resources::bytes(c.path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.file);
  }
}

TEST_F(ResourcesTest, MissingOrEscapingPathsFindNothing) {
  const std::string absolute = (root() / "Shapes/3.json").string();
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
  Resources::setLoader<Mesh>([&](const fs::path& file) {
    ++meshLoads;
    return std::make_shared<Mesh>(Mesh{file.filename().string()});
  });
  Resources::setLoader<Picture>([](const fs::path& file) {
    // Refuses anything but pictures.
    return file.extension() == ".png" ? std::make_shared<Picture>(Picture{file.filename().string()})
                                      : nullptr;
  });

  const auto first = Resources::load<Mesh>("Meshes/3");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->source, "3.bin");
  EXPECT_EQ(Resources::load<Mesh>("Meshes/3"), first);
  EXPECT_EQ(meshLoads, 1);

  EXPECT_NE(Resources::load<Mesh>("Shapes/3"), first);
  EXPECT_EQ(meshLoads, 2);
  EXPECT_FALSE(Resources::load<Mesh>("Meshes/4"));
  EXPECT_EQ(meshLoads, 2) << "a missing file never reaches the loader";

  EXPECT_EQ(Resources::load<Picture>("Images/0/7")->source, "7.png");
  EXPECT_FALSE(Resources::load<Picture>("Meshes/3"));
  EXPECT_FALSE(Resources::load<std::string>("Meshes/3")) << "no loader for this type";
}

TEST_F(ResourcesTest, ProvidedObjectsNeedNoFileAndStayWithTheirType) {
  auto made = std::make_shared<Mesh>(Mesh{"made in code"});
  Resources::provide<Mesh>("Meshes/generated", made);
  Resources::setLoader<Mesh>([](const fs::path&) { return std::make_shared<Mesh>(Mesh{"loaded"}); });
  Resources::provide<Mesh>("Meshes/3", made);

  EXPECT_EQ(Resources::load<Mesh>("Meshes/generated"), made);
  EXPECT_EQ(Resources::load<Mesh>("Meshes/3"), made) << "provided beats the file";
  EXPECT_FALSE(Resources::load<Picture>("Meshes/generated"));

  Resources::clearCache();
  EXPECT_FALSE(Resources::load<Mesh>("Meshes/generated"));
  EXPECT_EQ(Resources::load<Mesh>("Meshes/3")->source, "loaded");
}

TEST_F(ResourcesTest, NewRootForgetsWhatTheOldOneLoaded) {
  Resources::setLoader<Mesh>(
      [](const fs::path& file) { return std::make_shared<Mesh>(Mesh{file.string()}); });
  ASSERT_TRUE(Resources::load<Mesh>("Meshes/3"));

  test::TempDir other;
  fs::create_directories(other / "Meshes");
  std::ofstream(other / "Meshes" / "3.obj") << "other";
  Resources::setRoot(other.path());
  EXPECT_EQ(Resources::load<Mesh>("Meshes/3")->source, (other / "Meshes" / "3.obj").string());
}

}  // namespace
}  // namespace bloc
