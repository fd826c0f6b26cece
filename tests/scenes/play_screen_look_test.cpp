// What the play screen shows a player at phone size: every text and icon stands out from what
// is behind it, the controls wear icons from the icon font, groups not reached yet wear a lock,
// and the appreciation word keeps clear of the controls.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "level/triple.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/main_scene_fixture.h"
#include "scenes/main_scene_looks.h"

namespace bloc {
namespace {

// Judges the play screen from scene data, namely colours, fonts and screen rectangles, without
// reading drawn pixels. The colour helpers turn sRGB into linear light and then into a contrast
// ratio, which `expectReadable` applies to the shown texts against the blended pictures of their
// ancestors. The remaining tests look up widgets by path or walk the active tree under the canvas.
// Levels are written before `open()`, and time is advanced before anything that grows in or
// changes view is checked.
float luminance(glm::vec3 colour) {
  const auto linear = [](float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(colour.r) + 0.7152f * linear(colour.g) + 0.0722f * linear(colour.b);
}

// The order of the arguments does not matter. The 0.05 keeps black from dividing by zero: white on
// black gives 1.05 / 0.05 = 21, and equal colours give 1.
float contrast(glm::vec3 a, glm::vec3 b) {
  const float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Strict comparisons, so rectangles that only share an edge do not overlap: one ending at x = 100
// is clear of one starting there.
bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class PlayScreenLook : public test::MainScene {
 protected:
  // What shows behind `object`: the pictures of its ancestors laid over the sky.
  glm::vec3 behind(const SceneObject& object) const {
    // Collected from the nearest ancestor outwards, then blended in reverse, because the outermost
    // picture is drawn first and the nearest ends up on top.
    std::vector<const Image*> layers;
    for (const SceneObject* at = object.parent(); at; at = at->parent()) {
      if (const auto* picture = at->getComponent<Image>(); picture && picture->enabled())
        layers.push_back(picture);
    }
    glm::vec3 colour(camera->backgroundColor);
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
      const glm::vec4 c = (*it)->color;
      // A filled picture covers only part of its rectangle, so its fill weighs its alpha: opaque
      // and a quarter full, it tints what is behind by 0.25.
      const float alpha = (*it)->type == Image::Type::Filled ? c.a * (*it)->fillAmount : c.a;
      colour = glm::mix(colour, glm::vec3(c), alpha);
    }
    return colour;
  }
  // Whether a later sibling's opaque picture covers `object` whole.
  static bool covered(const SceneObject& object) {
    const SceneObject* parent = object.parent();
    if (!parent) return false;
    const Rect mine = RectTransform::of(const_cast<SceneObject&>(object)).screenRect();
    // Later siblings are drawn over earlier ones, so only those after `object` can hide it.
    for (std::size_t i = object.siblingIndex() + 1; i < parent->childCount(); ++i) {
      SceneObject& later = *parent->child(i);
      const auto* picture = later.getComponent<Image>();
      if (!later.activeSelf() || !picture || picture->color.a < 0.99f) continue;
      const Rect r = RectTransform::of(later).screenRect();
      // All four sides must be reached, equal edges included. A text that is only partly hidden
      // still has to be readable.
      if (r.x <= mine.x && r.y <= mine.y && r.x + r.width >= mine.x + mine.width &&
          r.y + r.height >= mine.y + mine.height)
        return true;
    }
    return false;
  }
  // An inactive object ends the walk for its whole subtree, while a covered text is skipped but
  // its children are still visited.
  void eachShownText(const std::function<void(const Text&)>& visit) {
    std::function<void(SceneObject&)> walk = [&](SceneObject& at) {
      if (!at.activeSelf()) return;
      if (const auto* text = at.getComponent<Text>(); text && !text->text.empty() && !covered(at))
        visit(*text);
      for (std::size_t i = 0; i < at.childCount(); ++i) walk(*at.child(i));
    };
    walk(*engine.find("Canvas"));
  }
  void expectReadable(const char* view) {
    SCOPED_TRACE(view);
    int seen = 0;
    eachShownText([&](const Text& text) {
      ++seen;
      EXPECT_GE(contrast(glm::vec3(text.color), behind(text.object())), 3.0f)
          << "\"" << text.text << "\" on " << text.object().parent()->name();
    });
    // Without this, a view in which no text was found would pass.
    EXPECT_GT(seen, 0);
  }
};

TEST_F(PlayScreenLook, EveryTextAndIconStandsOutThreeToOne) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({2, 1, 1}), levelFile()));
  open();
  // The walk skips empty texts, so a word is put in by hand to have its colour checked.
  game->appricationText->text = "Out of this World";
  game->appricationText->color.a = 1.0f;
  engine.frame(kStep);
  expectReadable("play");
  game->done();
  engine.advance(1.0);
  expectReadable("completion view");
}

TEST_F(PlayScreenLook, ControlsWearIconsAndGroupsNotReachedALock) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({2, 1, 1}), levelFile()));
  open();
  for (const char* control : {"TopBar/TopIcons/Back", "TopBar/TopIcons/Done", "MiddleIcons/Reset",
                              "BottomIcons/Home", "BottomIcons/Share", "BottomIcons/Save"}) {
    SCOPED_TRACE(control);
    const SceneObject* label = canvasChild(control).findChild("Label");
    ASSERT_NE(label, nullptr);
    const Text* icon = label->getComponent<Text>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->font, kIconFont);
    EXPECT_GT(icon->preferredSize().x, 0.0f) << "the icon font draws the glyph";
  }
  // Nothing has been placed yet, so group 0 is the one being played and groups 1 and 2 must be
  // locked.
  for (int j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    const SceneObject& lock = *game->groupList->child(static_cast<std::size_t>(j))->child(1);
    EXPECT_EQ(lock.activeSelf(), j > 0) << "only groups not reached yet are locked";
    const SceneObject* marked = lock.findChild("Mark");
    ASSERT_NE(marked, nullptr);
    const Text* mark = marked->getComponent<Text>();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->font, kIconFont);
    EXPECT_EQ(mark->text, kGlyphLock);
  }
}

TEST_F(PlayScreenLook, TheAppreciationWordKeepsClearOfTheControls) {
  // Fixed before `open()`, so the rectangles below are measured at one known phone size.
  Input::setScreenSize(540, 960);
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({2, 1}), levelFile()));
  open();
  Text& word = *game->appricationText;
  const Rect box = RectTransform::of(word.object()).screenRect();
  // `preferredSize` is in canvas units while the buttons are compared in screen pixels. A box 400
  // units wide that takes 200 pixels gives 0.5, so a word of 300 units is 150 pixels wide.
  const float pixelsPerUnit = box.width / RectTransform::of(word.object()).rect().width;
  for (const std::string& shown : game->wordFroAppreciation) {
    SCOPED_TRACE(shown);
    word.text = shown;
    const glm::vec2 size = word.preferredSize() * pixelsPerUnit;
    ASSERT_GT(size.x, 0.0f);
    EXPECT_LE(size.x, box.width) << "the word fits its place";
    // The word's own extent centred in its box, not the whole box: in a box 300 pixels wide, a
    // word of 200 starts 50 pixels in.
    const Rect drawn{box.x + (box.width - size.x) / 2, box.y + (box.height - size.y) / 2, size.x, size.y};
    std::function<void(SceneObject&)> walk = [&](SceneObject& at) {
      if (!at.activeSelf()) return;
      if (at.getComponent<Button>()) {
        EXPECT_FALSE(overlaps(drawn, RectTransform::of(at).screenRect())) << "over " << at.name();
      }
      for (std::size_t i = 0; i < at.childCount(); ++i) walk(*at.child(i));
    };
    walk(*engine.find("Canvas"));
  }
}

TEST_F(PlayScreenLook, TheHintGlowsSeeThroughInAColourNoModelIsBuiltOf) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({3}), levelFile()));
  open();
  engine.advance(0.5);
  ASSERT_TRUE(game->hint);
  const auto* renderer = game->hint->getComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_EQ(renderer->sharedMaterial, game->hintMaterial);
  EXPECT_TRUE(renderer->sharedMaterial->transparent()) << "see-through";
  EXPECT_FALSE(renderer->sharedMaterial->lit) << "a glow, not a lit surface";
  // The hint is told apart by being see-through, which holds only while every colour of the
  // shipped models is fully opaque.
  for (int m = 0; m < 50; ++m) {
    Result<Model> shipped = readLevelFile(std::filesystem::path(BLOC_SHIPPED_DIR) / levelPath(0, m));
    ASSERT_TRUE(shipped) << shipped.error();
    for (const LevelText& colour : shipped->col) {
      // A colour that cannot be parsed becomes alpha 0 and fails here instead of slipping by.
      EXPECT_EQ(parseColour(colour).value_or(glm::vec4(0.0f)).a, 1.0f) << "model " << m << " " << colour;
    }
  }
  // Once placed, the part takes its palette colour.
  const SceneObject* first = game->hint.get();
  // `first` was taken before the drag because `game->hint` moves on to the next part once this one
  // lands.
  dragFirstButtonTo(first->transform().position());
  EXPECT_EQ(first->getComponent<MeshRenderer>()->sharedMaterial, game->colorMaterialList[0]);
}

TEST_F(PlayScreenLook, ARingPointsOutAHintThatIsHiddenOrSmall) {
  // Part 1 stands right behind part 0, as seen from the camera; part 2 is a speck.
  Model level = test::levelWithGroups({3});
  level.parent[0].child[0].pos = formatTriple({0, 0, -1});
  level.parent[0].child[1].pos = formatTriple({0, 0, 0.5f});
  level.parent[0].child[2].sca = formatTriple(glm::vec3(0.05f));
  ASSERT_TRUE(writeLevelFile(level, levelFile()));
  open();
  const auto& finder = *canvasChild("HintFinder").getComponent<HintFinder>();
  // A single step, so the hint has only begun to grow: a ring now would point at a hint that is
  // small just for the moment.
  engine.frame(kStep);
  EXPECT_FALSE(finder.showing()) << "the hint still grows in";
  engine.advance(0.5);
  EXPECT_FALSE(finder.showing()) << "in plain sight and large enough";
  dragFirstButtonTo(game->hint->transform().position());
  engine.advance(0.5);
  // Makes sure the hint has moved on to the part behind, so the ring checked next belongs to it
  // and not to the part just placed.
  ASSERT_EQ(game->hint.get(), game->requiredGroup->child(1));
  EXPECT_TRUE(finder.showing()) << "behind the part just placed";
  const Rect ring = RectTransform::of(canvasChild("HintFinder")).screenRect();
  // The ring has to sit on the hint's projected position, within 2 pixels each way.
  const glm::vec2 at(camera->worldToScreenPoint(game->hint->transform().position()));
  EXPECT_NEAR(ring.x + ring.width / 2, at.x, 2.0f);
  EXPECT_NEAR(ring.y + ring.height / 2, at.y, 2.0f);
  dragButtonTo(*game->buttonList->child(1), game->hint->transform().position());
  engine.advance(0.5);
  ASSERT_EQ(game->hint.get(), game->requiredGroup->child(2));
  EXPECT_TRUE(finder.showing()) << "a speck on the screen";
  // However small the part, the ring keeps a radius of at least `leastPixels`, with one pixel of
  // slack on the width: a value of 30 would ask for 59 or more.
  EXPECT_GE(RectTransform::of(canvasChild("HintFinder")).screenRect().width, 2 * finder.leastPixels - 1.0f);
}

}  // namespace
}  // namespace bloc
