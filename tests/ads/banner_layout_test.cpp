// A banner on the play screen: it stands below the part strip and every button, so the
// strip's cards still take the finger while the banner shows.

#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "play_ads_fixture.h"

namespace bloc::test {
namespace {

using BannerOnPlay = PlayWithAds;

TEST_F(BannerOnPlay, NeverCoversThePartStripOrAButton) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({4, 2}), levelFile()));
  ASSERT_TRUE(engine.openScene("Start"));
  frames(90);
  ASSERT_TRUE(AdNetwork::instance().bannerShowing());
  open();
  frames(3);
  SceneObject* banner = engine.find(HouseAdView::kBannerName);
  ASSERT_NE(banner, nullptr) << "the banner stays on across the scene load";
  SceneObject& strip = *banner->findChild("Strip");
  const Rect bannerRect = RectTransform::of(strip).screenRect();
  EXPECT_NEAR(bannerRect.y, 0.0f, 0.5f);
  EXPECT_NEAR(bannerRect.height, AdsDemoScript::kBannerReserve, 0.5f);
  // The banner itself takes the finger where it is, so the check below has teeth.
  EXPECT_EQ(EventSystem::current()->raycast(centreOf(strip)), &strip);

  EXPECT_FALSE(overlaps(bannerRect, RectTransform::of(canvasChild("Scroller")).screenRect()));
  ASSERT_EQ(game->buttonList->childCount(), 4u);
  for (std::size_t i = 0; i < game->buttonList->childCount(); ++i) {
    SceneObject& card = *game->buttonList->child(i);
    SceneObject* hit = EventSystem::current()->raycast(centreOf(card));
    ASSERT_NE(hit, nullptr) << "card " << i;
    EXPECT_TRUE(hit == &card || hit->isChildOf(card)) << "card " << i << " is under " << hit->name();
  }
  // Every button of the play screen, the completion view's too.
  canvasChild("BottomIcons").setActive(true);
  frames(1);
  for (Button* button : engine.find("Canvas")->getComponentsInChildren<Button>()) {
    const Rect r = RectTransform::of(button->object()).screenRect();
    EXPECT_FALSE(overlaps(bannerRect, r)) << button->object().name();
  }
}

}  // namespace
}  // namespace bloc::test
