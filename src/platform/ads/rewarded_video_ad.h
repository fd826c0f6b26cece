#pragma once
// The network's one rewarded video for the whole process. Shown, it counts down; watched to
// the end it raises rewarded, and closed when the player dismisses it. Closing it early raises
// closed only.

#include <atomic>
#include <memory>
#include <string>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_network.h"

namespace bloc {

class RewardBasedVideoAd final : public AdLoadTarget {
 public:
  static RewardBasedVideoAd& instance();

  AdEvent<AdEventArgs> onAdLoaded;
  AdEvent<AdFailedToLoadEventArgs> onAdFailedToLoad;
  AdEvent<AdEventArgs> onAdOpening;
  AdEvent<AdEventArgs> onAdStarted;
  AdEvent<Reward> onAdRewarded;
  AdEvent<AdEventArgs> onAdClosed;
  AdEvent<AdEventArgs> onAdLeavingApplication;

  // Main thread.
  void loadAd(const AdRequest& request, const std::string& unitId);
  bool isLoaded() const { return loaded_; }
  // Does nothing unless loaded.
  void show();

  void finishLoad(bool filled, const std::string& message) override;
  void markShown() { loaded_ = false; }
  // Tests: back to unloaded, with no handlers.
  void reset();

 private:
  RewardBasedVideoAd() = default;

  // Loads hold the instance weakly, like every other ad; this one lives for the process.
  std::shared_ptr<AdLoadTarget> self_{this, [](AdLoadTarget*) {}};
  std::atomic<bool> loaded_{false};
};

}  // namespace bloc
