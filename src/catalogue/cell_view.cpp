/*
 * Fills a recycled grid row from its index: SetData turns the row into two flat positions, kindOf
 * decides what each one shows, and fillTile rewrites the tile's children to match. The category
 * view and the model view share this path, with GlobalValues telling them apart and supplying
 * counts, captions and pictures, while progress and unlocks come from Prefs. The name, tag and
 * lock state left on a tile are what ListManager::selection later reads to act on a tap.
 */
#include "catalogue/cell_view.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "catalogue/my_models.h"
#include "level/global_values.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bloc {
namespace {

constexpr float kPromotionInset = 5.0f;
constexpr float kModelInset = 25.0f;
constexpr float kCategoryInset = 12.0f;

Image* pictureOf(const SceneObject& tile) {
  SceneObject* child = tile.child(0);
  return child ? child->getComponent<Image>() : nullptr;
}

// The text is looked up before fillTile turns child 2 back on, so it has to be found even while a
// promotion has left that child inactive.
Text* captionOf(const SceneObject& tile) {
  SceneObject* child = tile.child(2);
  return child ? child->getComponentInChildren<Text>(true) : nullptr;
}

void setActive(SceneObject* object, bool active) {
  if (object) object->setActive(active);
}

// The picture's rectangle inset from the tile's edges, its bottom margin larger by `extraBottom`.
void inset(Image* picture, float margin, float extraBottom) {
  if (!picture) return;
  RectTransform& rect = RectTransform::of(picture->object());
  // Anchors on opposite corners make the offsets distances from the edges: margin 25 with 4 extra
  // leaves 25 left, right and top, and 29 below.
  rect.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect.setOffsetMin({margin, margin + extraBottom});
  rect.setOffsetMax({-margin, -margin});
}

// The current category's picture list, or none when the category has none.
const std::vector<std::shared_ptr<Sprite>>* currentPictures() {
  const auto category = static_cast<std::size_t>(GlobalValues::currentCategory);
  if (GlobalValues::currentCategory < 0 || category >= GlobalValues::listofList.size()) return nullptr;
  return &GlobalValues::listofList[category];
}

}  // namespace

CellView::TileKind CellView::kindOf(int32_t position) {
  // An odd count leaves half a row: with 7 icons, row 3 covers positions 6 and 7, and 7 is hidden.
  if (position < 0 || position >= GlobalValues::totalIcons) return {};
  const int32_t spacing = GlobalValues::adsOffset;
  // A spacing of zero or less means no promotion tiles, as the tile count takes it.
  if (spacing <= 0) return {TileKind::Kind::Entry, position};
  // With a spacing of 4, positions 0 to 3 are entries 0 to 3, position 4 is promotion 1, and
  // position 5 is entry 5 - 1 = 4.
  if (position > 0 && position % spacing == 0) return {TileKind::Kind::Promotion, position / spacing};
  return {TileKind::Kind::Entry, position - position / spacing};
}

std::string CellView::progressCaption(float percent) {
  char text[32];
  // Only an exact whole number drops the decimal, so 99.96 reads "100.0%" and not the "100%" of a
  // finished model.
  if (percent == std::floor(percent)) {
    std::snprintf(text, sizeof text, "%.0f%%", percent);
  } else {
    std::snprintf(text, sizeof text, "%.1f%%", percent);
  }
  return text;
}

bool CellView::isLocked(int32_t category, int32_t model) {
  // The player's own models are theirs to play.
  if (category >= GlobalValues::shippedCategories) return false;
  // Models count from 0, so 2, 3, 6 and 7 start locked; a nonzero "U0-6" opens model 6 of category
  // 0.
  const int32_t place = model % 4;
  if (place != 2 && place != 3) return false;
  return Prefs::getInt("U" + std::to_string(category) + "-" + std::to_string(model)) == 0;
}

void CellView::SetData(const Data& data) {
  int32_t row = 0;
  // Text that is not a number leaves row at 0; row 3 fills positions 6 and 7.
  std::from_chars(data.someText.data(), data.someText.data() + data.someText.size(), row);
  for (int32_t side = 0; side < 2; ++side) {
    if (SceneObject* tile = object().child(static_cast<std::size_t>(side))) fillTile(*tile, 2 * row + side);
  }
}

void CellView::fillTile(SceneObject& tile, int32_t position) const {
  const TileKind kind = kindOf(position);
  if (kind.kind == TileKind::Kind::Hidden) {
    tile.setActive(false);
    return;
  }
  tile.setActive(true);
  Image* picture = pictureOf(tile);
  Text* caption = captionOf(tile);
  SceneObject* lock = tile.child(1);
  const std::string number = std::to_string(kind.number);
  tile.setName(number);

  if (kind.kind == TileKind::Kind::Promotion) {
    tile.tag = "Ads";
    setActive(tile.child(3), false);
    const int32_t app = Prefs::getInt("Ads" + number, kind.number);
    if (picture) picture->sprite = Resources::load<Sprite>("ads/" + std::to_string(app));
    setActive(lock, false);
    setActive(tile.child(2), false);
    inset(picture, kPromotionInset, 0.0f);
    return;
  }

  tile.tag = "Untagged";
  const int32_t category = GlobalValues::currentCategory;
  float margin = kCategoryInset;
  // Only the player's own models can be removed.
  setActive(tile.child(3), !GlobalValues::isCategoryScene && category == MyModels::kCategory);
  if (!GlobalValues::isCategoryScene) {
    const auto* pictures = currentPictures();
    // Pictures and progress go by model number, while the tile's name keeps the entry index that
    // selection translates again.
    const int32_t model = MyModels::modelNumber(category, kind.number);
    const auto at = static_cast<std::size_t>(model);
    if (pictures && model >= 0 && at < pictures->size()) {
      if (picture) picture->sprite = (*pictures)[at];
    } else {
      // A recycled tile must not go on showing another model's picture.
      if (picture) picture->sprite = nullptr;
      Log::error("No picture of model " + number + " of category " + std::to_string(category) + " is loaded",
                 &tile);
    }
    const float percent = Prefs::getFloat("P" + std::to_string(category) + "-" + std::to_string(model));
    if (caption) {
      caption->text = progressCaption(percent);
      caption->alignment = TextAnchor::MiddleRight;
    }
    margin = kModelInset;
  } else {
    if (picture) picture->sprite = Resources::load<Sprite>("Category/" + number);
    const auto at = static_cast<std::size_t>(kind.number);
    if (caption) {
      caption->text = at < GlobalValues::categories.size() ? GlobalValues::categories[at] : std::string();
      caption->alignment = TextAnchor::MiddleCenter;
    }
  }
  // A promotion may have hidden the caption when this tile was last used.
  setActive(tile.child(2), true);
  inset(picture, margin, 4.0f);
  setActive(lock, !GlobalValues::isCategoryScene && isLocked(category, kind.number));
}

}  // namespace bloc
