#pragma once
// What the player sees of our house ads: a full-screen ad (a promotion picture with a close
// button, and for a rewarded video a countdown) over every scene, and the banner strip. Each is
// a canvas of its own, kept across scene loads and drawn above every scene's canvases.
// Main thread only.

#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>

#include "platform/core/ref.h"

namespace bloc {

class Engine;
class SceneObject;
class Text;
struct Sprite;
enum class AdPosition;

class HouseAdView {
 public:
  enum class Kind { Interstitial, RewardedVideo };

  static constexpr const char* kFullScreenName = "House Ad";
  static constexpr const char* kBannerName = "House Banner";
  // Above anything a scene draws.
  static constexpr int kFullScreenOrder = 32000;
  static constexpr int kBannerOrder = 31000;

  void openFullScreen(Engine& engine, Kind kind, int picture);
  void closeFullScreen();
  bool fullScreenOpen() const { return static_cast<bool>(fullScreen_); }
  // A rewarded video's remaining seconds; at 0 the close button says the reward is earned.
  void setCountdown(double secondsLeft);
  bool isOnCloseButton(glm::vec2 screen) const;

  void openBanner(Engine& engine, AdPosition position, glm::vec2 referenceSize, int picture);
  void closeBanner();
  bool bannerOpen() const { return static_cast<bool>(banner_); }

 private:
  std::shared_ptr<Sprite> picture(int index);

  Ref<SceneObject> fullScreen_;
  Ref<SceneObject> close_;
  Ref<Text> closeCaption_;
  Ref<Text> countdown_;
  Ref<SceneObject> banner_;
  std::map<int, std::shared_ptr<Sprite>> pictures_;
};

}  // namespace bloc
