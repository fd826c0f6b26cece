#pragma once
// A full-screen ad shown between screens. Each one loads and shows once; the game makes a new
// one for the next ad. Closed is raised when the player dismisses it.

#include <atomic>
#include <memory>
#include <string>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_network.h"

namespace bloc {

class InterstitialAd final : public AdLoadTarget, public std::enable_shared_from_this<InterstitialAd> {
 public:
  static std::shared_ptr<InterstitialAd> create(std::string unitId);

  AdEvent<AdEventArgs> onAdLoaded;
  AdEvent<AdFailedToLoadEventArgs> onAdFailedToLoad;
  AdEvent<AdEventArgs> onAdOpening;
  AdEvent<AdEventArgs> onAdClosed;
  AdEvent<AdEventArgs> onAdLeavingApplication;

  // Main thread.
  void loadAd(const AdRequest& request);
  bool isLoaded() const { return loaded_; }
  // Does nothing unless loaded.
  void show();

  const std::string& unitId() const { return unitId_; }

  void finishLoad(bool filled, const std::string& message) override;
  // The network uses a loaded ad up when it shows it.
  void markShown() { loaded_ = false; }

 private:
  explicit InterstitialAd(std::string unitId) : unitId_(std::move(unitId)) {}

  const std::string unitId_;
  std::atomic<bool> loaded_{false};
};

}  // namespace bloc
