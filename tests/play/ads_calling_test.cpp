#include "ads/ads_calling.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bloc {
namespace {

// Stands in for the ad scheduler on the process-wide ads object.
struct Scheduler final : Component {
  int interstitials = 0;
  bool fails = false;
  void Show_Interstitial_Ads() {
    // Counted before the throw, so a failing ad still shows that the request arrived.
    ++interstitials;
    if (fails) throw std::runtime_error("the ad network is gone");
  }
  const MethodTable& methods() const override {
    static const MethodTable table =
        MethodTable::of<Scheduler>().add("Show_Interstitial_Ads", &Scheduler::Show_Interstitial_Ads);
    return table;
  }
};

struct AdsCase {
  const char* name;
  bool adsObject;
  bool fails;
  void (AdsCalling::*call)();
  int interstitials;
  bool logsAnError;
};

class AdsMessage : public ::testing::TestWithParam<AdsCase> {};

TEST_P(AdsMessage, AsksTheAdsObjectForAnInterstitialAndAlwaysReturns) {
  const AdsCase& c = GetParam();
  Log::clear();
  Engine engine;
  AdsCalling& screen = engine.createObject("Screen").addComponent<AdsCalling>();
  Scheduler* scheduler = nullptr;
  if (c.adsObject) {
    scheduler = &engine.createObject("Ads").addComponent<Scheduler>();
    scheduler->fails = c.fails;
  }
  (screen.*c.call)();
  // Without an ads object there is nothing to count, and only the log tells the cases apart: the
  // interstitial call stays silent, the reward call logs an error.
  if (scheduler) {
    EXPECT_EQ(scheduler->interstitials, c.interstitials);
  }
  bool errors = false;
  for (const LogEntry& entry : Log::entries()) errors |= entry.level == LogLevel::Error;
  EXPECT_EQ(errors, c.logsAnError);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, AdsMessage,
    ::testing::Values(
        AdsCase{"InterstitialShown", true, false, &AdsCalling::googleInterstitialAds, 1, false},
        AdsCase{"InterstitialWithoutAdsObject", false, false, &AdsCalling::googleInterstitialAds, 0, false},
        AdsCase{"InterstitialWhenTheAdFails", true, true, &AdsCalling::googleInterstitialAds, 1, true},
        AdsCase{"RewardShowsAnInterstitial", true, false, &AdsCalling::rewardVideoAds, 1, false},
        AdsCase{"RewardWithoutAdsObject", false, false, &AdsCalling::rewardVideoAds, 0, true}),
    [](const ::testing::TestParamInfo<AdsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bloc
