/*
 * Builds the full-screen ad and the banner strip as scene objects, each under a canvas root of its
 * own, and keeps references to the parts that change or are asked about later. Opening either kind
 * first closes the one of that kind already up. The caller drives the rest: it passes in the
 * seconds left, tests touches against the close button and decides when to close.
 */
#include "platform/ads/house_ad_view.h"

#include <cmath>

#include "platform/ads/banner_view.h"
#include "platform/core/engine.h"
#include "platform/io/resources.h"
#include "platform/render/picture.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bloc {
namespace {

constexpr glm::vec4 kShade{0.05f, 0.06f, 0.09f, 0.92f};
constexpr glm::vec4 kPaper{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kInk{0.20f, 0.22f, 0.30f, 1.0f};
constexpr glm::vec4 kAccent{0.98f, 0.55f, 0.25f, 1.0f};
// Promotion pictures are numbered from 0; until there are any, the shipped model pictures
// (made by our own tools, packed as app resources) stand in.
constexpr int kPictureCount = 36;

SceneObject& place(SceneObject& parent, std::string name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                   glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  SceneObject& object = parent.createChild(std::move(name));
  RectTransform::of(object).set(anchorMin, anchorMax, pivot, position, size);
  return object;
}

Image& paint(SceneObject& object, glm::vec4 colour, std::shared_ptr<Sprite> sprite = nullptr) {
  Image& image = object.addComponent<Image>();
  image.color = colour;
  image.sprite = std::move(sprite);
  return image;
}

Text& write(SceneObject& object, std::string text, int size, glm::vec4 colour) {
  Text& words = object.addComponent<Text>();
  words.text = std::move(text);
  words.fontSize = size;
  words.color = colour;
  words.alignment = TextAnchor::MiddleCenter;
  words.raycastTarget = false;
  return words;
}

SceneObject& canvasRoot(Engine& engine, const char* name, int order) {
  SceneObject& root = engine.createObject(name);
  root.addComponent<Canvas>().sortingOrder = order;
  // Leaving a screen often asks for an ad and loads the next scene in the same frame.
  engine.keepAcrossScenes(root);
  return root;
}

// A missing resource and one that does not decode both give null, which lets picture() go on to
// its next choice.
std::shared_ptr<Sprite> decode(const std::string& path) {
  auto bytes = Resources::bytes(path);
  if (!bytes) return nullptr;
  Result<Picture> picture = Picture::decode(*bytes);
  if (!picture) return nullptr;
  return std::make_shared<Sprite>(Sprite::whole(std::make_shared<Texture>(std::move(*picture))));
}

}  // namespace

// Numbers wrap, so 36 shows picture 0 again; the index must not be negative, as % would keep the
// sign. The result is cached even when it is null, so a picture that cannot be found is not looked
// up again for each ad.
std::shared_ptr<Sprite> HouseAdView::picture(int index) {
  index %= kPictureCount;
  auto found = pictures_.find(index);
  if (found != pictures_.end()) return found->second;
  std::shared_ptr<Sprite> sprite = decode("ads/" + std::to_string(index));
  if (!sprite) sprite = decode("Images/0/" + std::to_string(index));
  if (!sprite) sprite = decode("Category/0");
  pictures_[index] = sprite;
  return sprite;
}

void HouseAdView::openFullScreen(Engine& engine, Kind kind, int pictureIndex) {
  closeFullScreen();
  Engine::BuildScope building(engine);
  SceneObject& root = canvasRoot(engine, kFullScreenName, kFullScreenOrder);
  const glm::vec2 centre{0.5f};
  // Anchored to all four corners with no size of its own, the shade covers the whole canvas.
  paint(place(root, "Shade", {0, 0}, {1, 1}, centre, {0, 0}, {0, 0}), kShade);
  SceneObject& card = place(root, "Card", centre, centre, centre, {0, 60}, {920, 1240});
  paint(card, kPaper);
  // A missing picture leaves a plain card rather than no ad.
  paint(place(card, "Picture", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40}, {840, 840}), kPaper,
        picture(pictureIndex));
  // Card rows are measured from its bottom edge: the countdown takes 120 to 210 and the title 250
  // to 340. The picture hangs 40 below the top of the 1240 high card and ends at 360, just clear
  // of the title.
  write(place(card, "Title", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 250}, {840, 90}),
        "More games from Bloc Games", 52, kInk);
  Text& countdown = write(place(card, "Countdown", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 120}, {840, 90}),
                          kind == Kind::RewardedVideo ? "" : "Ad", 48, kInk);
  write(place(root, "Badge", {0, 1}, {0, 1}, {0, 1}, {40, -40}, {120, 80}), "Ad", 44, kAccent);
  SceneObject& close = place(root, "Close", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {300, 120});
  paint(close, kAccent);
  // A video starts with "Skip" because leaving now forfeits the reward; setCountdown() changes it
  // to "Close" once the reward is earned.
  Text& caption = write(place(close, "Label", {0, 0}, {1, 1}, centre, {0, 0}, {0, 0}),
                        kind == Kind::RewardedVideo ? "Skip" : "Close", 52, kPaper);
  fullScreen_ = root;
  close_ = close;
  closeCaption_ = caption;
  countdown_ = countdown;
}

// Does nothing when no ad is up, so it can be called before every opening and after the objects
// have gone.
void HouseAdView::closeFullScreen() {
  if (SceneObject* root = fullScreen_.get()) root->engine().destroyNow(*root);
  fullScreen_ = nullptr;
}

void HouseAdView::setCountdown(double secondsLeft) {
  if (!countdown_ || !closeCaption_) return;
  if (secondsLeft > 0) {
    // Rounded up, so 4.2 reads as 5 and 0.3 as 1: the count does not show 0 while the reward is
    // still unpaid.
    countdown_->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsLeft))) + " s";
    closeCaption_->text = "Skip";
  } else {
    countdown_->text = "Reward earned";
    closeCaption_->text = "Close";
  }
}

bool HouseAdView::isOnCloseButton(glm::vec2 screen) const {
  SceneObject* close = close_.get();
  return close && RectTransform::of(*close).containsScreenPoint(screen);
}

void HouseAdView::openBanner(Engine& engine, AdPosition position, glm::vec2 referenceSize, int pictureIndex) {
  closeBanner();
  Engine::BuildScope building(engine);
  SceneObject& root = canvasRoot(engine, kBannerName, kBannerOrder);
  // Serves as both anchor and pivot height, so the strip lies flush against the top or bottom edge
  // and wholly inside the screen.
  const float edge = position == AdPosition::Top ? 1.0f : 0.0f;
  SceneObject& strip = place(root, "Strip", {0.5f, edge}, {0.5f, edge}, {0.5f, edge}, {0, 0}, referenceSize);
  paint(strip, kPaper);
  const float side = referenceSize.y;
  paint(place(strip, "Picture", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {side, side}), kPaper,
        picture(pictureIndex));
  // The title fills what the square picture leaves. A standard banner is 840 by 131.25 units, so
  // the title is 708.75 wide, and moving its centre right by 65.625 puts its left edge at 131.25,
  // where the picture ends.
  write(place(strip, "Title", {0, 0}, {1, 1}, {0.5f, 0.5f}, {side / 2, 0}, {-side, 0}),
        "Bloc Games: more puzzles", 44, kInk);
  banner_ = root;
}

void HouseAdView::closeBanner() {
  if (SceneObject* root = banner_.get()) root->engine().destroyNow(*root);
  banner_ = nullptr;
}

}  // namespace bloc
