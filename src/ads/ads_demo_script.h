#pragma once
// The only part of the game that talks to the ad network: two banner slots, one interstitial
// and the network's rewarded video. It builds every request, handles every ad event and turns
// a rewarded ad's outcome into the process-wide VideoDone event. When ads show is for the
// scheduler (Ads_Script) to decide.
//
// The network raises its events on a thread of its own. Each handler therefore only posts its
// work to the main thread, where it runs at the start of the next frame; so flags, the
// scheduler and the screens subscribed to VideoDone are only ever touched there.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/video_watched_event.h"
#include "platform/ads/ad_event.h"
#include "platform/ads/ad_request.h"
#include "platform/ads/banner_view.h"
#include "platform/core/component.h"
#include "platform/core/main_thread_queue.h"

namespace bloc {

class BannerView;
class InterstitialAd;
class RewardBasedVideoAd;

class AdsDemoScript : public Component {
 public:
  std::shared_ptr<BannerView> bannerView1;
  std::shared_ptr<BannerView> bannerView2;
  std::shared_ptr<InterstitialAd> interstitial;
  RewardBasedVideoAd* rewardBasedVideo = nullptr;

  static VideoWatchedEvent VideoDone;

  // What a screen keeps free along its bottom edge, in reference units, for the banner.
  static constexpr float kBannerReserve = kStandardBanner.referenceHeight();

  // A rewarded video closed before its reward waits this long before it reports false, in
  // case the network sends the reward after the close.
  static constexpr float kLateRewardGrace = 0.5f;

  AdRequest createAdRequest() const;

  void RequestBanner1();
  void RequestBanner2();
  void ShowBanner1();
  void ShowBanner2();
  void HideBanner1();
  void HideBanner2();

  void RequestInterstitial();
  bool isInterReady() const;
  bool checkInter() const { return isInterReady(); }
  void ShowInterstitial();

  void RequestRewardBasedVideo();
  bool checkIsVideoLoaded() const;
  void ShowRewardBasedVideo();

  // Ad event handlers, on the main thread.
  void HandleAdLoaded1(void* sender, const AdEventArgs& args);
  void HandleAdLoaded2(void* sender, const AdEventArgs& args);
  void HandleAdOpened1(void* sender, const AdEventArgs& args);
  void HandleAdOpened2(void* sender, const AdEventArgs& args);
  void HandleAdFailedToLoad(void* sender, const AdFailedToLoadEventArgs& args);
  void HandleAdClosed1(void* sender, const AdEventArgs& args);
  void HandleAdClosed2(void* sender, const AdEventArgs& args);
  void HandleAdLeftApplication(void* sender, const AdEventArgs& args);
  void HandleInterstitialLoaded(void* sender, const AdEventArgs& args);
  void HandleInterstitialFailedToLoad(void* sender, const AdFailedToLoadEventArgs& args);
  void HandleInterstitialOpened(void* sender, const AdEventArgs& args);
  void HandleInterstitialClosed(void* sender, const AdEventArgs& args);
  void HandleInterstitialLeftApplication(void* sender, const AdEventArgs& args);
  void HandleRewardBasedVideoLoaded(void* sender, const AdEventArgs& args);
  void HandleRewardBasedVideoFailedToLoad(void* sender, const AdFailedToLoadEventArgs& args);
  void HandleRewardBasedVideoOpened(void* sender, const AdEventArgs& args);
  void HandleRewardBasedVideoStarted(void* sender, const AdEventArgs& args);
  void HandleRewardBasedVideoRewarded(void* sender, const Reward& args);
  void HandleRewardBasedVideoClosed(void* sender, const AdEventArgs& args);
  void HandleRewardBasedVideoLeftApplication(void* sender, const AdEventArgs& args);

  const MethodTable& methods() const override;

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  // An event handler that runs `handler` on the main thread, where the wrapper may be gone.
  template <class Args>
  auto onMainThread(void (AdsDemoScript::*handler)(void*, const Args&));
  void reportVideoClosed();

  std::weak_ptr<MainThreadQueue> mainThread_;
  std::vector<std::function<void()>> detachers_;
  std::vector<std::function<void()>> bannerDetachers1_;
  std::vector<std::function<void()>> bannerDetachers2_;
  std::vector<std::function<void()>> interstitialDetachers_;
  // One rewarded video's outcome: paid at most once, closed at most once.
  bool videoPaid_ = false;
  bool videoClosed_ = false;
};

}  // namespace bloc
