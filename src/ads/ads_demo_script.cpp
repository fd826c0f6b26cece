/*
 * Hooks up an ad's events before asking it to load, so an early answer finds its handler. attach
 * pairs each subscription with an undo step in a list kept for that ad; a new banner or
 * interstitial request runs the old list before it replaces the ad, and onDestroy runs all four
 * lists. Events reach the member handlers through onMainThread, which drops them once the
 * component is gone. The handlers share flags with Ads_Script, and both rewarded videos and
 * rewarded interstitials report through VideoDone: true for a reward, false after a rewarded video
 * closes.
 */
#include "ads/ads_demo_script.h"

#include <sstream>

#include "ads/ads_script.h"
#include "level/global_values.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bloc {

VideoWatchedEvent AdsDemoScript::VideoDone;

namespace {

using Detachers = std::vector<std::function<void()>>;

// Adds `handler` to an event of `owner` and notes how to take it off again; the note keeps the
// ad alive until it has been taken off.
template <class Owner, class Args, class Handler>
void attach(const std::shared_ptr<Owner>& owner, AdEvent<Args>& event, Handler handler,
            Detachers& detachers) {
  const auto id = event.add(std::move(handler));
  detachers.push_back([owner, &event, id] { event.remove(id); });
}

// Clearing matters as much as the calls: it drops the owners the notes hold, so a replaced ad can
// be freed, and it makes a second run do nothing.
void runAll(Detachers& detachers) {
  for (auto& detach : detachers) detach();
  detachers.clear();
}

}  // namespace

// The queue is copied when the wrapper is made, so mainThread_ must be set before any handler is
// attached. The life check sits inside the posted work because the component may be destroyed
// between the post and its turn. `args` is copied, but `sender` stays a bare pointer that may
// outlive its ad, so the handlers leave it unused and go through the members instead.
template <class Args>
auto AdsDemoScript::onMainThread(void (AdsDemoScript::*handler)(void*, const Args&)) {
  // Runs on the network's thread: it only copies what it got and posts it.
  return
      [queue = mainThread_, life = lifetime().watch(), self = this, handler](void* sender, const Args& args) {
        MainThreadQueue::post(queue, [life, self, handler, sender, args] {
          if (!life.expired()) (self->*handler)(sender, args);
        });
      };
}

const MethodTable& AdsDemoScript::methods() const {
  // Lists the one method that is started by name. The text must stay equal to the one given to
  // invoke, isInvoking and cancelInvoke.
  static const MethodTable table =
      MethodTable::of<AdsDemoScript>().add("reportVideoClosed", &AdsDemoScript::reportVideoClosed);
  return table;
}

void AdsDemoScript::awake() {
  // Set up when the ads object is made, so the scheduler's first requests find it ready.
  mainThread_ = engine().mainThreadQueue();
  AdNetwork::instance().loadSettings();
  rewardBasedVideo = &RewardBasedVideoAd::instance();
  RewardBasedVideoAd& video = *rewardBasedVideo;
  // The rewarded video is a single shared instance this component must not delete. The empty
  // deleter lets it pass through attach like an owned ad, and clearing the notes leaves it alive.
  const std::shared_ptr<RewardBasedVideoAd> unowned(&video, [](RewardBasedVideoAd*) {});
  attach(unowned, video.onAdLoaded, onMainThread(&AdsDemoScript::HandleRewardBasedVideoLoaded), detachers_);
  attach(unowned, video.onAdFailedToLoad, onMainThread(&AdsDemoScript::HandleRewardBasedVideoFailedToLoad),
         detachers_);
  attach(unowned, video.onAdOpening, onMainThread(&AdsDemoScript::HandleRewardBasedVideoOpened), detachers_);
  attach(unowned, video.onAdStarted, onMainThread(&AdsDemoScript::HandleRewardBasedVideoStarted), detachers_);
  attach(unowned, video.onAdRewarded, onMainThread(&AdsDemoScript::HandleRewardBasedVideoRewarded),
         detachers_);
  attach(unowned, video.onAdClosed, onMainThread(&AdsDemoScript::HandleRewardBasedVideoClosed), detachers_);
  attach(unowned, video.onAdLeavingApplication,
         onMainThread(&AdsDemoScript::HandleRewardBasedVideoLeftApplication), detachers_);
}

// Runs after awake has attached the video's handlers, so the outcome of this first load is already
// listened for.
void AdsDemoScript::start() { RequestRewardBasedVideo(); }

// Stops further events from reaching this object. Work already posted to the main thread is not
// recalled here; the life check in onMainThread discards it.
void AdsDemoScript::onDestroy() {
  runAll(detachers_);
  runAll(bannerDetachers1_);
  runAll(bannerDetachers2_);
  runAll(interstitialDetachers_);
}

AdRequest AdsDemoScript::createAdRequest() const {
  return AdRequest::Builder().addExtra("is_designed_for_families", "true").build();
}

void AdsDemoScript::RequestBanner1() {
  // The old strip is hidden while there is still a pointer to it; after the assignment below, this
  // class could no longer reach it.
  if (bannerView1) bannerView1->hide();
  runAll(bannerDetachers1_);
  bannerView1 = BannerView::create(GlobalValues::bannerID1, kStandardBanner, AdPosition::Bottom);
  // A slot that must stay hidden is hidden on the network's thread at once, before the strip
  // could show for a frame; the rest of the handler follows on the main thread.
  attach(
      bannerView1, bannerView1->onAdLoaded,
      [onMain = onMainThread(&AdsDemoScript::HandleAdLoaded1)](void* sender, const AdEventArgs& args) {
        // `sender` can be used here because the event is still being raised. HandleAdLoaded1 runs
        // later and must use bannerView1, which by then may be another view.
        if (Ads_Script::DontShowOnLoad1) static_cast<BannerView*>(sender)->hide();
        onMain(sender, args);
      },
      bannerDetachers1_);
  attach(bannerView1, bannerView1->onAdFailedToLoad, onMainThread(&AdsDemoScript::HandleAdFailedToLoad),
         bannerDetachers1_);
  // A second handler on the load event, so one load both applies the hide rule and marks the slot
  // in Ads_Script.
  attach(bannerView1, bannerView1->onAdLoaded, onMainThread(&AdsDemoScript::HandleAdOpened1),
         bannerDetachers1_);
  attach(bannerView1, bannerView1->onAdClosed, onMainThread(&AdsDemoScript::HandleAdClosed1),
         bannerDetachers1_);
  attach(bannerView1, bannerView1->onAdLeavingApplication,
         onMainThread(&AdsDemoScript::HandleAdLeftApplication), bannerDetachers1_);
  // Comes last, since the answer arrives on another thread and could otherwise beat the handlers
  // above.
  bannerView1->loadAd(createAdRequest());
}

// Same order as RequestBanner1, with its own view, undo list and flags, so renewing one slot
// leaves the other's handlers in place.
void AdsDemoScript::RequestBanner2() {
  if (bannerView2) bannerView2->hide();
  runAll(bannerDetachers2_);
  bannerView2 = BannerView::create(GlobalValues::bannerID2, kStandardBanner, AdPosition::Bottom);
  attach(
      bannerView2, bannerView2->onAdLoaded,
      [onMain = onMainThread(&AdsDemoScript::HandleAdLoaded2)](void* sender, const AdEventArgs& args) {
        if (Ads_Script::DontShowOnLoad2) static_cast<BannerView*>(sender)->hide();
        onMain(sender, args);
      },
      bannerDetachers2_);
  attach(bannerView2, bannerView2->onAdFailedToLoad, onMainThread(&AdsDemoScript::HandleAdFailedToLoad),
         bannerDetachers2_);
  attach(bannerView2, bannerView2->onAdLoaded, onMainThread(&AdsDemoScript::HandleAdOpened2),
         bannerDetachers2_);
  attach(bannerView2, bannerView2->onAdClosed, onMainThread(&AdsDemoScript::HandleAdClosed2),
         bannerDetachers2_);
  attach(bannerView2, bannerView2->onAdLeavingApplication,
         onMainThread(&AdsDemoScript::HandleAdLeftApplication), bannerDetachers2_);
  bannerView2->loadAd(createAdRequest());
}

void AdsDemoScript::ShowBanner1() {
  if (bannerView1) bannerView1->show();
  // Raised even when no view exists, and not lowered by hiding: it records that a show was asked
  // for, not that a strip is on screen.
  Ads_Script::Banner_Shown = true;
}

void AdsDemoScript::ShowBanner2() {
  if (bannerView2) bannerView2->show();
  Ads_Script::Banner_Shown = true;
}

void AdsDemoScript::HideBanner1() {
  if (bannerView1) bannerView1->hide();
}

void AdsDemoScript::HideBanner2() {
  if (bannerView2) bannerView2->hide();
}

void AdsDemoScript::RequestInterstitial() {
  // An interstitial is replaced for each request, even if the current one is loaded and unshown.
  // Taking its handlers off first keeps later events of the old ad from being posted as the new
  // one's.
  runAll(interstitialDetachers_);
  interstitial = InterstitialAd::create(GlobalValues::interstitialID);
  attach(interstitial, interstitial->onAdLoaded, onMainThread(&AdsDemoScript::HandleInterstitialLoaded),
         interstitialDetachers_);
  attach(interstitial, interstitial->onAdFailedToLoad,
         onMainThread(&AdsDemoScript::HandleInterstitialFailedToLoad), interstitialDetachers_);
  attach(interstitial, interstitial->onAdOpening, onMainThread(&AdsDemoScript::HandleInterstitialOpened),
         interstitialDetachers_);
  attach(interstitial, interstitial->onAdClosed, onMainThread(&AdsDemoScript::HandleInterstitialClosed),
         interstitialDetachers_);
  attach(interstitial, interstitial->onAdLeavingApplication,
         onMainThread(&AdsDemoScript::HandleInterstitialLeftApplication), interstitialDetachers_);
  interstitial->loadAd(createAdRequest());
}

// False before the first request as well as while an ad is loading, so callers need no null check
// of their own.
bool AdsDemoScript::isInterReady() const { return interstitial && interstitial->isLoaded(); }

void AdsDemoScript::ShowInterstitial() {
  if (isInterReady()) {
    interstitial->show();
  } else {
    Log::info("Interstitial is not ready yet.");
  }
}

void AdsDemoScript::RequestRewardBasedVideo() {
  // The same instance is loaded again each time, so the handlers from awake stay attached. Before
  // awake the pointer is null and the request is skipped.
  if (rewardBasedVideo) rewardBasedVideo->loadAd(createAdRequest(), GlobalValues::videoID);
}

bool AdsDemoScript::checkIsVideoLoaded() const { return rewardBasedVideo && rewardBasedVideo->isLoaded(); }

void AdsDemoScript::ShowRewardBasedVideo() {
  if (!checkIsVideoLoaded()) {
    Log::info("Reward based video ad is not ready yet.");
    return;
  }
  // The last video's late close report goes out before this video starts its own.
  if (isInvoking("reportVideoClosed")) {
    // Cancelled and then called directly, so the earlier video still gets its false exactly once
    // and the timer cannot fire during the new one.
    cancelInvoke("reportVideoClosed");
    reportVideoClosed();
  }
  // Reset before show, so the new video's first reward and first close are not taken for repeats
  // of the last one's.
  videoPaid_ = false;
  videoClosed_ = false;
  rewardBasedVideo->show();
}

void AdsDemoScript::HandleAdLoaded1(void*, const AdEventArgs&) {
  Ads_Script::IsBanner_Loaded = true;
  // Checked again here because the flag may have been raised after the network thread read it.
  if (Ads_Script::DontShowOnLoad1 && bannerView1) bannerView1->hide();
  Log::info("HandleAdLoaded event received.");
}

void AdsDemoScript::HandleAdLoaded2(void*, const AdEventArgs&) {
  Ads_Script::IsBanner_Loaded = true;
  if (Ads_Script::DontShowOnLoad2 && bannerView2) bannerView2->hide();
  Log::info("HandleAdLoaded event received.");
}

void AdsDemoScript::HandleAdOpened1(void*, const AdEventArgs&) {
  // `current` may be null when no scheduler is set; the event is then only logged.
  if (Ads_Script::current) Ads_Script::current->isBannerVisible1 = true;
  Log::info("HandleAdOpened event received");
}

void AdsDemoScript::HandleAdOpened2(void*, const AdEventArgs&) {
  if (Ads_Script::current) Ads_Script::current->isBannerVisible2 = true;
  Log::info("HandleAdOpened event received");
}

// Shared by both banner slots. It changes no flag and asks for no new ad, so a failed slot stays
// empty until RequestBanner1 or RequestBanner2 is called again.
void AdsDemoScript::HandleAdFailedToLoad(void*, const AdFailedToLoadEventArgs& args) {
  Log::info("HandleFailedToReceiveAd event received with message: " + args.message);
}

void AdsDemoScript::HandleAdClosed1(void*, const AdEventArgs&) {
  if (Ads_Script::current) Ads_Script::current->isBannerVisible1 = false;
  Log::info("HandleAdClosed event received");
}

void AdsDemoScript::HandleAdClosed2(void*, const AdEventArgs&) {
  if (Ads_Script::current) Ads_Script::current->isBannerVisible2 = false;
  Log::info("HandleAdClosed event received");
}

void AdsDemoScript::HandleAdLeftApplication(void*, const AdEventArgs&) {
  Log::info("HandleAdLeftApplication event received");
}

void AdsDemoScript::HandleInterstitialLoaded(void*, const AdEventArgs&) {
  Log::info("HandleInterstitialLoaded event received.");
}

void AdsDemoScript::HandleInterstitialFailedToLoad(void*, const AdFailedToLoadEventArgs& args) {
  Log::info("HandleInterstitialFailedToLoad event received with message: " + args.message);
}

void AdsDemoScript::HandleInterstitialOpened(void*, const AdEventArgs&) {
  Log::info("HandleInterstitialOpened event received");
}

// An interstitial that was not marked as rewarded raises nothing, and no false follows a true
// here, unlike a rewarded video.
void AdsDemoScript::HandleInterstitialClosed(void*, const AdEventArgs&) {
  // Cleared as it is read, so a close reported twice pays once.
  if (Ads_Script::rewardInterstitalAd.exchange(false)) VideoDone.raise(true);
  Log::info("HandleInterstitialClosed event received");
  Ads_Script::Interstitial_Shown = true;
}

void AdsDemoScript::HandleInterstitialLeftApplication(void*, const AdEventArgs&) {
  Log::info("HandleInterstitialLeftApplication event received");
}

void AdsDemoScript::HandleRewardBasedVideoLoaded(void*, const AdEventArgs&) {
  Log::info("HandleRewardBasedVideoLoaded event received.");
}

void AdsDemoScript::HandleRewardBasedVideoFailedToLoad(void*, const AdFailedToLoadEventArgs& args) {
  Log::info("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
}

void AdsDemoScript::HandleRewardBasedVideoOpened(void*, const AdEventArgs&) {
  Log::info("HandleRewardBasedVideoOpened event received");
}

void AdsDemoScript::HandleRewardBasedVideoStarted(void*, const AdEventArgs&) {
  Log::info("HandleRewardBasedVideoStarted event received");
}

void AdsDemoScript::HandleRewardBasedVideoRewarded(void*, const Reward& args) {
  // One video pays once, however often the network reports the reward.
  if (!videoPaid_) {
    // Set before raising, so a close handled afterwards sees the video as paid. A reward 0.3 s
    // after the close raises true, and the waiting report still raises false at about 0.5 s, the
    // same order as a reward before the close.
    videoPaid_ = true;
    VideoDone.raise(true);
    Log::info("Rewarded..");
  }
  std::ostringstream amount;
  amount << args.amount;
  Log::info("HandleRewardBasedVideoRewarded event received for " + amount.str() + " " + args.type);
}

void AdsDemoScript::HandleRewardBasedVideoClosed(void*, const AdEventArgs&) {
  Log::info("HandleRewardBasedVideoClosed event received");
  // A repeated close stops here; it would otherwise send or schedule a second false.
  if (videoClosed_) return;
  videoClosed_ = true;
  if (videoPaid_) {
    // The reward has already gone out as true, so false can follow at once without costing the
    // player anything.
    VideoDone.raise(false);
  } else {
    // Subscribers act on their first call; a false sent before a late reward would lose it.
    invoke("reportVideoClosed", kLateRewardGrace);
  }
  // Raised at the close itself, even while the false report is still waiting out its grace time.
  Ads_Script::Reward_Video_Shown = true;
}

void AdsDemoScript::reportVideoClosed() { VideoDone.raise(false); }

void AdsDemoScript::HandleRewardBasedVideoLeftApplication(void*, const AdEventArgs&) {
  Log::info("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace bloc
