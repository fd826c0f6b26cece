/*
 * Runs the ad network in two halves. Ad objects call in on the main thread, where the engine's
 * overlay stage runs frame() to settle due loads, tick the full-screen ad and match the banner
 * strip to the registered banners. Outcomes pass through deliver() into one queue, which a single
 * worker raises in order, so a reward handed over before a close is raised before it. The work
 * queue and the request log each have their own mutex.
 */
#include "platform/ads/ad_network.h"

#include <algorithm>
#include <exception>

#include "platform/ads/banner_view.h"
#include "platform/ads/house_ad_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/io/settings.h"

namespace bloc {
namespace {

// Indexed by AdKind through index(), as fills_ is, so the order here must match the enum's.
constexpr const char* kKindKeys[] = {"adNetwork.banner", "adNetwork.interstitial", "adNetwork.rewardedVideo"};
constexpr double kWatchSeconds = 5.0;
constexpr const char* kNoFill = "No fill: the ad network has no ad for this request";
const Reward kHouseReward{"reward", 1.0};

int index(AdKind kind) { return static_cast<int>(kind); }

}  // namespace

// The full-screen ad now up. An interstitial is held weakly and may be released while it shows; a
// video is a plain pointer and must outlive its last event.
struct AdNetwork::FullScreen {
  HouseAdView::Kind kind;
  std::weak_ptr<InterstitialAd> interstitial;
  RewardBasedVideoAd* video = nullptr;
  double shownAt = 0.0;
  bool rewarded = false;
};

AdNetwork& AdNetwork::instance() {
  static AdNetwork network;
  return network;
}

AdNetwork::AdNetwork() : view_(std::make_unique<HouseAdView>()) {}

// The worker checks stopping_ before the queue, so calls still waiting are dropped; one already
// running finishes before join returns.
AdNetwork::~AdNetwork() {
  {
    std::lock_guard lock(workMutex_);
    stopping_ = true;
  }
  workChanged_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void AdNetwork::loadSettings() {
  // Fallbacks come from a fresh AdFill, not from fills_, so a missing key also undoes an earlier
  // setFill. A delay of -200 becomes 0, a fill rate of 150 becomes 100.
  const AdFill builtIn;
  for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::RewardedVideo}) {
    const std::string key = kKindKeys[index(kind)];
    AdFill fill;
    const int delay =
        Settings::integer(key + ".delayMilliseconds", static_cast<int>(builtIn.delaySeconds * 1000));
    fill.delaySeconds = std::max(delay, 0) / 1000.0;
    fill.fillPercent = std::clamp(Settings::integer(key + ".fillPercent", builtIn.fillPercent), 0, 100);
    setFill(kind, fill);
  }
  const int watch =
      Settings::integer("adNetwork.rewardedVideo.watchMilliseconds", static_cast<int>(kWatchSeconds * 1000));
  watchSeconds_ = std::max(watch, 0) / 1000.0;
}

void AdNetwork::setFill(AdKind kind, AdFill fill) { fills_[index(kind)] = fill; }

AdFill AdNetwork::fill(AdKind kind) const { return fills_[index(kind)]; }

double AdNetwork::now() const { return Engine::exists() ? Engine::current().preciseTime() : 0.0; }

void AdNetwork::attachToCurrentEngine() {
  if (!Engine::exists()) return;
  Engine& engine = Engine::current();
  // Handles are compared by ownership rather than address, so a new engine's queue is not mistaken
  // for an ended one's, even if it is allocated at the same place.
  const std::weak_ptr<MainThreadQueue> handle = engine.mainThreadQueue();
  const bool same =
      !engineHandle_.expired() && !engineHandle_.owner_before(handle) && !handle.owner_before(engineHandle_);
  if (same) return;
  // What was pending or shown belonged to an engine that has ended, with its clock.
  pending_.clear();
  fullScreen_.reset();
  view_ = std::make_unique<HouseAdView>();
  engineHandle_ = handle;
  engine.setOverlayStage([this] { frame(); });
}

void AdNetwork::load(std::weak_ptr<AdLoadTarget> target, AdKind kind, const AdRequest& request) {
  attachToCurrentEngine();
  {
    std::lock_guard lock(requestsMutex_);
    requests_.push_back(request);
    requestedKinds_.push_back(kind);
  }
  // With the clock at 10.0 and a delay of 1 s, the load falls due at 11.0; the fill rate is looked
  // up then, not now.
  pending_.push_back({now() + fill(kind).delaySeconds, kind, std::move(target)});
}

bool AdNetwork::showInterstitial(const std::shared_ptr<InterstitialAd>& ad) {
  attachToCurrentEngine();
  if (fullScreen_ || !Engine::exists()) return false;
  ad->markShown();
  fullScreen_ = std::make_unique<FullScreen>(FullScreen{HouseAdView::Kind::Interstitial, ad, nullptr, now()});
  view_->openFullScreen(Engine::current(), HouseAdView::Kind::Interstitial, nextPicture_++);
  deliver([weak = std::weak_ptr<InterstitialAd>(ad)] {
    if (auto shown = weak.lock()) shown->onAdOpening.raise(shown.get(), {});
  });
  return true;
}

bool AdNetwork::showRewardedVideo(RewardBasedVideoAd& ad) {
  attachToCurrentEngine();
  if (fullScreen_ || !Engine::exists()) return false;
  ad.markShown();
  fullScreen_ = std::make_unique<FullScreen>(FullScreen{HouseAdView::Kind::RewardedVideo, {}, &ad, now()});
  view_->openFullScreen(Engine::current(), HouseAdView::Kind::RewardedVideo, nextPicture_++);
  view_->setCountdown(watchSeconds_);
  deliver([&ad] {
    ad.onAdOpening.raise(&ad, {});
    ad.onAdStarted.raise(&ad, {});
  });
  return true;
}

void AdNetwork::addBanner(const std::weak_ptr<BannerView>& banner) {
  std::erase_if(banners_, [](const auto& b) { return b.expired(); });
  banners_.push_back(banner);
}

void AdNetwork::frame() {
  const double time = now();
  finishDueLoads(time);
  updateFullScreen(time);
  updateBanner();
}

void AdNetwork::finishDueLoads(double time) {
  std::vector<PendingLoad> due;
  std::erase_if(pending_, [&](const PendingLoad& load) {
    if (load.due > time) return false;
    due.push_back(load);
    return true;
  });
  for (const PendingLoad& load : due) {
    const int percent = fill(load.kind).fillPercent;
    // A draw from 0 to 99 below the rate fills: at 30, the values 0 to 29 do. Rates of 0 and 100
    // are settled without a draw.
    const bool filled =
        percent >= 100 || (percent > 0 && std::uniform_int_distribution<int>(0, 99)(random_) < percent);
    deliver([target = load.target, filled] {
      if (auto loading = target.lock()) loading->finishLoad(filled, filled ? std::string() : kNoFill);
    });
  }
}

void AdNetwork::updateFullScreen(double time) {
  if (!fullScreen_) return;
  if (!view_->fullScreenOpen()) {
    // Something tore the ad down (the engine's objects went): the player is out of it.
    closeFullScreen();
    return;
  }
  if (fullScreen_->kind == HouseAdView::Kind::RewardedVideo) {
    // Shown at 12.0 with 5 s to watch, the video has 2.5 s left at 14.5. At 17.0 this reaches 0
    // and the reward goes out; the rewarded flag keeps later frames from paying again.
    const double left = watchSeconds_ - (time - fullScreen_->shownAt);
    if (left <= 0 && !fullScreen_->rewarded) {
      fullScreen_->rewarded = true;
      deliver([video = fullScreen_->video] { video->onAdRewarded.raise(video, kHouseReward); });
    }
    view_->setCountdown(std::max(left, 0.0));
  }
  // The ad takes every touch and key of the frame; the scenes below see none of them.
  bool close = Input::getKeyDown(Key::Escape);
  for (const Touch& touch : Input::touches()) {
    if (touch.phase == TouchPhase::Ended && view_->isOnCloseButton(touch.position)) close = true;
  }
  Input::claimFrame();
  if (close) closeFullScreen();
}

void AdNetwork::closeFullScreen() {
  if (!fullScreen_) return;
  // Moving the state out first ends the ad for fullScreenShowing() before its event is queued. A
  // video skipped early still gets onAdClosed, without onAdRewarded before it.
  std::unique_ptr<FullScreen> shown = std::move(fullScreen_);
  view_->closeFullScreen();
  if (shown->kind == HouseAdView::Kind::RewardedVideo) {
    deliver([video = shown->video] { video->onAdClosed.raise(video, {}); });
  } else {
    deliver([weak = shown->interstitial] {
      if (auto ad = weak.lock()) ad->onAdClosed.raise(ad.get(), {});
    });
  }
}

// Polls, because the loaded and hidden flags can change on other threads. The earliest added match
// wins. Opening happens just when no strip is up, so nextPicture_ does not advance every frame.
void AdNetwork::updateBanner() {
  std::shared_ptr<BannerView> showing;
  for (const auto& weak : banners_) {
    auto banner = weak.lock();
    if (banner && banner->isLoaded() && !banner->isHidden()) {
      showing = banner;
      break;
    }
  }
  if (showing && !view_->bannerOpen() && Engine::exists()) {
    view_->openBanner(Engine::current(), showing->position(), showing->size().referenceSize(),
                      nextPicture_++);
  } else if (!showing && view_->bannerOpen()) {
    view_->closeBanner();
  }
}

bool AdNetwork::fullScreenShowing() const { return fullScreen_ != nullptr; }

bool AdNetwork::bannerShowing() const { return view_->bannerOpen(); }

std::vector<AdRequest> AdNetwork::requests() const {
  std::lock_guard lock(requestsMutex_);
  return requests_;
}

std::vector<AdKind> AdNetwork::requestedKinds() const {
  std::lock_guard lock(requestsMutex_);
  return requestedKinds_;
}

void AdNetwork::deliver(std::function<void()> raise) {
  {
    std::lock_guard lock(workMutex_);
    if (stopping_) return;
    // Started on first use and under the lock, so two callers cannot both start the worker.
    if (!worker_.joinable()) worker_ = std::thread(&AdNetwork::work, this);
    work_.push_back(std::move(raise));
  }
  workChanged_.notify_all();
}

void AdNetwork::work() {
  std::unique_lock lock(workMutex_);
  while (true) {
    workChanged_.wait(lock, [this] { return stopping_ || !work_.empty(); });
    if (stopping_) return;
    std::function<void()> raise = std::move(work_.front());
    work_.pop_front();
    busy_ = true;
    // Unlocked while handlers run, so one of them can call deliver() without deadlock and the main
    // thread can go on queueing.
    lock.unlock();
    try {
      raise();
    } catch (const std::exception& e) {
      Log::error(std::string("An ad event handler failed: ") + e.what());
    }
    // Frees the call's captures outside the lock and before busy_ clears, so waitIdle() does not
    // return while they are alive.
    raise = nullptr;
    lock.lock();
    busy_ = false;
    workChanged_.notify_all();
  }
}

// An empty queue is not enough, since the last call may still be running; busy_ covers that. An
// event handler must not call this: it would wait for itself.
void AdNetwork::waitIdle() {
  std::unique_lock lock(workMutex_);
  workChanged_.wait(lock, [this] { return stopping_ || (work_.empty() && !busy_); });
}

// Waits first because queued calls may still use the video ad, which is reset at the end.
// engineHandle_ is kept, so frame() stays attached.
void AdNetwork::reset() {
  waitIdle();
  pending_.clear();
  fullScreen_.reset();
  view_->closeFullScreen();
  view_->closeBanner();
  view_ = std::make_unique<HouseAdView>();
  banners_.clear();
  {
    std::lock_guard lock(requestsMutex_);
    requests_.clear();
    requestedKinds_.clear();
  }
  for (AdFill& fill : fills_) fill = AdFill{};
  watchSeconds_ = kWatchSeconds;
  nextPicture_ = 0;
  RewardBasedVideoAd::instance().reset();
}

}  // namespace bloc
