// Every text and icon of the screens, their panels included, stands out from what is behind it
// by at least 3:1.

#include <gtest/gtest.h>

#include <string>

#include "catalogue/gallery_fixture.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/home_scene_fixture.h"
#include "scenes/main_scene_fixture.h"
#include "scenes/widgets.h"

namespace bloc {
namespace {

// What a text is drawn on: the nearest enclosing image that covers it (mostly opaque), else
// the screen's own ground.
glm::vec4 behind(const SceneObject& text, glm::vec4 ground) {
  for (const SceneObject* at = text.parent(); at; at = at->parent()) {
    const auto* face = at->getComponent<Image>();
    if (face && face->color.a >= 0.5f) return face->color;
  }
  return ground;
}

// Every text of the scene, shown or waiting in an inactive panel, with its contrast.
std::vector<std::string> unreadable(const Engine& engine, glm::vec4 ground) {
  std::vector<std::string> found;
  for (const SceneObject* root : engine.roots()) {
    for (const Text* text : root->getComponentsInChildren<Text>(true)) {
      if (text->text.empty()) continue;
      const float ratio = contrastRatio(text->color, behind(text->object(), ground));
      if (ratio < kReadableContrast) {
        found.push_back(text->object().name() + " (\"" + text->text + "\"): " + std::to_string(ratio));
      }
    }
  }
  return found;
}

TEST(Readable, ContrastRatiosOfKnownPairs) {
  EXPECT_NEAR(contrastRatio(palette::kWhite, glm::vec4(0, 0, 0, 1)), 21.0f, 0.01f);
  EXPECT_NEAR(contrastRatio(palette::kWhite, palette::kWhite), 1.0f, 1e-5f);
  EXPECT_NEAR(contrastRatio(palette::kWhite, palette::kAccent), 2.36f, 0.05f) << "white on the accent fails";
  EXPECT_EQ(readableOn(palette::kAccent), palette::kInk);
  EXPECT_EQ(readableOn(palette::kInk), palette::kWhite);
  EXPECT_NEAR(contrastRatio(glm::vec4(0, 0, 0, 0), palette::kWhite), 1.0f, 1e-5f)
      << "see-through is the white below";
}

class GalleryReadable : public test::Gallery {};

TEST_F(GalleryReadable, EveryTextAndIconOfTheCatalogue) {
  open();
  const std::vector<std::string> bad = unreadable(engine, glm::vec4(0.86f, 0.93f, 1.0f, 1.0f));
  EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
}

class MainReadable : public test::MainScene {};

TEST_F(MainReadable, EveryTextAndIconOfThePlayScreen) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({3, 2}), levelFile()));
  open();
  engine.advance(0.5);
  const std::vector<std::string> bad = unreadable(engine, glm::vec4(0.80f, 0.90f, 0.98f, 1.0f));
  EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
}

class HomeReadable : public test::HomeScene {};

TEST_F(HomeReadable, EveryTextAndIconOfTheHomeScreenAndItsPanels) {
  open();
  const std::vector<std::string> bad = unreadable(engine, glm::vec4(0.80f, 0.90f, 0.98f, 1.0f));
  EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
}

}  // namespace
}  // namespace bloc
