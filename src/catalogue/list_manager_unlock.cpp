// Opening a locked model with a rewarded video. The video's outcome arrives through the
// process-wide VideoDone event, on the main thread; the subscription is this screen's own, so
// it ends with the screen, and it is taken back as soon as the video reports.

#include <utility>

#include "ads/ads_demo_script.h"
#include "ads/ads_script.h"
#include "catalogue/list_manager.h"
#include "catalogue/simple_demo.h"
#include "frontend/small_components.h"
#include "level/global_values.h"
#include "platform/core/log.h"
#include "platform/io/prefs.h"

namespace bloc {
namespace {

void toast(const std::string& message) {
  if (Toast::current) Toast::current->Show(message, ListManager::kToastSeconds);
}

}  // namespace

void ListManager::watchVideoAd() {
  if (!CheckForInternet()) {
    toast("Internet is not Available.");
    return;
  }
  if (!Ads_Script::rewardedOrInterstitialReady()) {
    toast("Ad Not Available");
    return;
  }
  if (videoSubscription_) AdsDemoScript::VideoDone.unsubscribe(*videoSubscription_);
  videoSubscription_ =
      AdsDemoScript::VideoDone.subscribe(*this, [this](bool done) { rewardofWatchingVideoAds(done); });
  Ads_Script::showRewardedVideo();
  closepanel(UnlockPanel.get());
}

void ListManager::onDestroy() {
  if (videoSubscription_) AdsDemoScript::VideoDone.unsubscribe(*std::exchange(videoSubscription_, {}));
}

void ListManager::rewardofWatchingVideoAds(bool done) {
  if (videoSubscription_) AdsDemoScript::VideoDone.unsubscribe(*std::exchange(videoSubscription_, {}));
  if (!done) return;
  if (isShown(UnlockPanel)) closepanel(UnlockPanel.get());
  const auto category = static_cast<std::size_t>(GlobalValues::currentCategory);
  const int32_t model = GlobalValues::selectedModelsIndex[category];
  const std::string key = "U" + std::to_string(category) + "-" + std::to_string(model);
  if (Status stored = Prefs::setInt(key, 1); !stored) Log::error(stored.error());
  // The tapped tile may have been recycled for another row since: the rows on screen are
  // filled again instead.
  if (simpleDemo) simpleDemo->refreshRows();
}

}  // namespace bloc
