#pragma once
// The catalogue screen's controller ("Gallery"). It answers taps on the grid's tiles (choose a
// category or a model, open a locked model with a rewarded video, resume or start over a
// started model, follow a promotion tile), owns the screen's panels and their animations, the
// back button and Escape, the drifting background and the rating prompt, loads the pictures
// of a category, and hands over to the play scene ("Main").
//
// Panels open by becoming active over the hidden main content, growing from half size in
// 0.35 s; they close by shrinking to nothing in 0.3 s and then become inactive.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads_calling.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace bloc {

class AdsManager;
class Image;
class SceneObject;
class SimpleDemo;
class Text;
class WebRequest;
struct Sprite;

class ListManager : public AdsCalling {
 public:
  static constexpr float kOpenSeconds = 0.35f;
  static constexpr float kCloseSeconds = 0.3f;
  static constexpr float kToastSeconds = 1.5f;
  static constexpr float kBackgroundSpeed = 0.03f;  // texture widths per second

  // ---- scene settings ----
  Ref<Image> title;
  std::array<std::shared_ptr<Sprite>, 2> titleSprites;  // 1: category view, 0: model view
  Ref<SceneObject> backgroundPanel;
  Ref<SceneObject> UnlockPanel;
  Ref<SceneObject> loadingPanel;
  Ref<SceneObject> resumePanel;
  Ref<SceneObject> ratingPanel;
  Ref<SceneObject> removePanel;  // asks before one of the player's own models goes
  Ref<Text> removeMessage;
  Ref<Image> renderer;  // the background whose picture drifts
  Ref<AdsManager> adsManager;
  Ref<SimpleDemo> simpleDemo;
  std::string privacyPolicyAddress;
  std::string termsOfUseAddress;

  // The tile pressed last.
  Ref<SceneObject> current;

  // Whether a category's picture list is complete for this process. A list that the play scene
  // added a finished picture to is not loaded for that.
  static bool picturesLoaded(int32_t category);
  static std::vector<bool> loadedCategories;

  // ---- bound to the screen's controls ----
  void selection();
  void back();
  void closeUnLockPanel();
  void watchVideoAd();
  void yes();
  void no();
  void yesRating();
  void noRating();
  void PrivacyPolicy();
  void TermsOfuse();
  // The remove control of a tile of "My Models", and the remove panel's two answers.
  void askToRemove();
  void removeModel();
  void keepModel();

  // Shows the models of a category, loading its pictures first if they are not yet.
  void openCategory(int32_t category);
  // A model's picture before it is finished: the shipped one, or for a model of the player's
  // own the one the game drew when it was added. Null when there is none.
  static std::shared_ptr<Sprite> startingPicture(int32_t category, int32_t model);

  // ---- called by the grid ----
  void openRatingPanel();
  // Loads the pictures of models `currentIndex` onwards of the current category.
  void loadingAllSprites(int32_t currentIndex);

  void openPanel(SceneObject* panel);
  void closepanel(SceneObject* panel);
  void deactivePanel(SceneObject* panel);
  bool CheckForInternet();
  // The rewarded video reported: `done` is true when the reward was earned.
  void rewardofWatchingVideoAds(bool done);

  const MethodTable& methods() const override;

 protected:
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  Routine loadingSprite(std::shared_ptr<WebRequest> fetch, int32_t currentIndex);
  Routine loadingAsynScene();
  void finishLoading();
  bool isShown(const Ref<SceneObject>& panel) const;
  void setTitle();

  std::vector<std::shared_ptr<Sprite>> loading_;  // the list being loaded, published when whole
  int32_t loadingCategory_ = 0;
  std::optional<RoutineId> loadingRoutine_;
  bool reloading_ = false;
  std::optional<std::uint64_t> videoSubscription_;
  std::optional<int32_t> removing_;  // the model the remove panel asks about
};

}  // namespace bloc
