#pragma once
// A banner ad: a strip of the standard size at the top or bottom of the screen. A loaded banner
// is on screen unless it is hidden; hiding and showing are safe from any thread (an event
// handler may hide the banner that just loaded). isLoaded() turns true once the loaded
// handlers have run.

#include <atomic>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_network.h"

namespace bloc {

enum class AdPosition { Top = 0, Bottom = 1 };

struct AdSize {
  int width;  // density-independent pixels
  int height;

  // In the game's reference layout (1080 units across a phone of about 411 dp).
  constexpr float referenceWidth() const { return width * kReferenceUnitsPerDp; }
  constexpr float referenceHeight() const { return height * kReferenceUnitsPerDp; }
  glm::vec2 referenceSize() const { return {referenceWidth(), referenceHeight()}; }

  static constexpr float kReferenceUnitsPerDp = 2.625f;
};

inline constexpr AdSize kStandardBanner{320, 50};

class BannerView final : public AdLoadTarget, public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> create(std::string unitId, AdSize size, AdPosition position);

  AdEvent<AdEventArgs> onAdLoaded;
  AdEvent<AdFailedToLoadEventArgs> onAdFailedToLoad;
  AdEvent<AdEventArgs> onAdClosed;
  AdEvent<AdEventArgs> onAdLeavingApplication;

  // Main thread.
  void loadAd(const AdRequest& request);
  void show() { hidden_ = false; }
  void hide() { hidden_ = true; }

  bool isLoaded() const { return loaded_; }
  bool isHidden() const { return hidden_; }
  const std::string& unitId() const { return unitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

  void finishLoad(bool filled, const std::string& message) override;

 private:
  BannerView(std::string unitId, AdSize size, AdPosition position)
      : unitId_(std::move(unitId)), size_(size), position_(position) {}

  const std::string unitId_;
  const AdSize size_;
  const AdPosition position_;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> hidden_{false};
};

}  // namespace bloc
