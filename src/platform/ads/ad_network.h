#pragma once
// The ad network the game talks to: our own, with the shape of a vendor's mobile ads SDK, so
// that a vendor SDK can take its place behind the same classes on a phone.
//
// - Ads load after a delay and may fail to fill; delay and fill rate per kind are settings
//   ("adNetwork.banner", "adNetwork.interstitial", "adNetwork.rewardedVideo", each with
//   "delayMilliseconds" and "fillPercent"), so a player or a test can ask for an ad network
//   that always fills, never fills or is slow.
// - Every ad event is raised on the network's own worker thread, as vendor SDKs raise theirs
//   on threads of their own: handlers must post anything that touches the scene.
// - Shown ads are house ads made from the app's own promotion pictures: a full-screen ad is
//   drawn over every scene and takes all input while it shows; a rewarded video counts down
//   and pays only when watched to the end; a banner is a strip with a picture.
//
// The network runs on the engine's clock (a fixed step in tests), ticked from the engine's
// overlay stage; the first load or show on an engine attaches it to that engine. Loads and
// shows are main-thread calls.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ad_request.h"

namespace bloc {

class BannerView;
class HouseAdView;
class InterstitialAd;
class MainThreadQueue;
class RewardBasedVideoAd;

enum class AdKind { Banner, Interstitial, RewardedVideo };

struct AdFill {
  double delaySeconds = 1.0;
  int fillPercent = 100;  // 0 never fills, 100 always does
};

// Something that loads: told on the worker thread whether its load filled.
class AdLoadTarget {
 public:
  virtual ~AdLoadTarget() = default;
  virtual void finishLoad(bool filled, const std::string& message) = 0;
};

class AdNetwork {
 public:
  static AdNetwork& instance();
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  // Settings. Missing keys keep the built-in values (1 s, always fills; 5 s of video).
  void loadSettings();
  void setFill(AdKind kind, AdFill fill);
  AdFill fill(AdKind kind) const;
  // How long a rewarded video runs before it pays.
  void setWatchSeconds(double seconds) { watchSeconds_ = seconds; }
  double watchSeconds() const { return watchSeconds_; }

  // What the ad objects ask of the network (main thread).
  void load(std::weak_ptr<AdLoadTarget> target, AdKind kind, const AdRequest& request);
  // Shows a loaded full-screen ad; false while another one shows.
  bool showInterstitial(const std::shared_ptr<InterstitialAd>& ad);
  bool showRewardedVideo(RewardBasedVideoAd& ad);
  void addBanner(const std::weak_ptr<BannerView>& banner);

  // Runs `raise` on the worker thread (any thread).
  void deliver(std::function<void()> raise);

  // Whether a full-screen ad is on screen now, and what shows in the banner strip.
  bool fullScreenShowing() const;
  bool bannerShowing() const;
  // Every request loaded since the last reset, oldest first, and the kind of ad each was for.
  std::vector<AdRequest> requests() const;
  std::vector<AdKind> requestedKinds() const;

  // Tests: blocks until the worker has raised everything handed to it so far.
  void waitIdle();
  // Tests: forgets pending loads, shown ads, banners and requests, and goes back to the
  // built-in settings. Events already handed to the worker are raised first.
  void reset();

 private:
  AdNetwork();
  // The engine's overlay stage, once a frame on the main thread.
  void frame();
  void attachToCurrentEngine();
  void finishDueLoads(double now);
  void updateFullScreen(double now);
  void updateBanner();
  void closeFullScreen();
  double now() const;
  void work();

  struct PendingLoad {
    double due;
    AdKind kind;
    std::weak_ptr<AdLoadTarget> target;
  };
  struct FullScreen;

  // Main thread.
  AdFill fills_[3];
  double watchSeconds_ = 5.0;
  std::weak_ptr<MainThreadQueue> engineHandle_;
  std::vector<PendingLoad> pending_;
  std::vector<std::weak_ptr<BannerView>> banners_;
  std::unique_ptr<FullScreen> fullScreen_;
  std::unique_ptr<HouseAdView> view_;
  std::mt19937 random_{std::random_device{}()};
  int nextPicture_ = 0;

  mutable std::mutex requestsMutex_;
  std::vector<AdRequest> requests_;
  std::vector<AdKind> requestedKinds_;

  // The worker thread and what it is to raise.
  std::mutex workMutex_;
  std::condition_variable workChanged_;
  std::deque<std::function<void()>> work_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace bloc
