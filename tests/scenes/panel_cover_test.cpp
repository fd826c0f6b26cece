// The tutorial panel over the play screen covers the part cards' 3D parts too, not only the
// cards: the parts are drawn after every flat widget of their canvas, so a panel on the same
// canvas would leave them floating over it.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "scenes/main_scene_fixture.h"

namespace bloc {
namespace {

class PanelCover : public test::RenderedMainScene {
 protected:
  Picture shot(const Rect& r) {
    engine.frame(kStep);
    return headless->renderer().readPixels({int(r.x), int(r.y), int(r.width), int(r.height)});
  }
};

TEST_F(PanelCover, TheTutorialPanelHidesThePartsOnTheCardsUnderIt) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({3, 2}), levelFile()));
  ASSERT_TRUE(Prefs::setInt("IsUserLearning", 0));
  open();
  headless->attach(engine);
  engine.advance(1.0);
  ASSERT_TRUE(game->videoPlayerObject && game->videoPlayerObject->activeInHierarchy());

  SceneObject& card = *game->buttonList->child(0);
  auto* mesh = card.getComponentInChildren<MeshRenderer>();
  ASSERT_NE(mesh, nullptr);
  SceneObject* part = &mesh->object();
  // Where the panel's opaque card lies over the part's card: the shade around it lets the
  // screen show through on purpose.
  const Rect a = RectTransform::of(card).screenRect();
  const Rect b = RectTransform::of(*game->videoPlayerObject->findChild("Card")).screenRect();
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const Rect r{x0, y0, std::min(a.x + a.width, b.x + b.width) - x0,
               std::min(a.y + a.height, b.y + b.height) - y0};
  ASSERT_GT(r.width, 4.0f);
  ASSERT_GT(r.height, 4.0f) << "the panel's card lies over the first part card";
  const Picture withPart = shot(r);
  part->setActive(false);
  const Picture withoutPart = shot(r);
  ASSERT_FALSE(withPart.empty());
  EXPECT_EQ(withPart.bytes(), withoutPart.bytes()) << "the card's part shows through the panel";
}

}  // namespace
}  // namespace bloc
