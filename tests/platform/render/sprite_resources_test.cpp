/*
 * Checks that a picture file in a shipped folder can be loaded as a sprite by its path without the
 * extension, and that missing or unreadable ones give null. The fixture builds such a folder on
 * disk, ships it and registers the sprite loader, so the tests only call the resource loader.
 */
#include "platform/render/sprite_resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.h"
#include "platform/io/resources.h"
#include "platform/io/shipped_files.h"
#include "platform/render/picture.h"
#include "platform/render/sprite.h"
#include "support/shipped_folder.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

class SpriteResources : public ::testing::Test {
 protected:
  SpriteResources() {
    std::filesystem::create_directories(dir_ / "resources/Images/0");
    std::filesystem::create_directories(dir_ / "resources/ads");
    Picture picture(3, 2, 3);
    // The last pixel of an uneven 3 x 2 picture, so that swapped axes or a flipped picture would
    // show.
    picture.setPixel(2, 1, {10, 200, 30, 255});
    EXPECT_TRUE(picture.savePng(dir_ / "resources/Images/0/7.png"));
    std::ofstream(dir_ / "resources/ads/4.png") << "not a picture";
    test::shipFolder(dir_.path());
    registerSpriteResources();
  }
  // The body runs before dir_ is destroyed, so the cached sprites and the shipped folder are let
  // go while the files still exist.
  ~SpriteResources() override {
    Resources::clearCache();
    ShippedFiles::reset();
  }
  test::TempDir dir_;
};

TEST_F(SpriteResources, APackedPictureLoadsAsAWholeSpriteAndIsShared) {
  const auto sprite = Resources::load<Sprite>("Images/0/7");
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(sprite->texture, nullptr);
  EXPECT_EQ(sprite->size(), glm::vec2(3, 2));
  EXPECT_EQ(sprite->texture->picture().pixel(2, 1), glm::u8vec4(10, 200, 30, 255));
  EXPECT_EQ(Resources::load<Sprite>("Images/0/7"), sprite) << "loaded once for the process";
}

TEST_F(SpriteResources, AMissingOrBrokenPictureGivesNothing) {
  Log::clear();
  EXPECT_EQ(Resources::load<Sprite>("Images/0/8"), nullptr);
  EXPECT_EQ(Resources::load<Sprite>("ads/4"), nullptr);
  EXPECT_TRUE(Log::contains("ads/4.png is not a picture", LogLevel::Error));
}

}  // namespace
}  // namespace bloc
