/*
 * Builds the store and social addresses by joining a prefix to the package identifier or publisher
 * name, looking at the installed packages on the calls that choose between a deep link and a web
 * address. Instance() makes the component on demand, and its constructor reads the prefixes and
 * the store choice once, so settings and GlobalValues::isAmazon must be in place before the first
 * call. The play count and rated flag live in Prefs instead of the object, which is why their
 * accessors are static. YesRateUs() joins both halves: it stores the flag, then opens the rating
 * link.
 */
#include "store/most_used_method.h"

#include <algorithm>

#include "level/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/installed_packages.h"
#include "platform/device/url_opener.h"
#include "platform/input/screen.h"
#include "platform/io/app_info.h"
#include "platform/io/data_folders.h"
#include "platform/io/prefs.h"
#include "platform/io/settings.h"
#include "platform/render/screen_capture.h"

namespace bloc {
namespace {

constexpr const char* kAmazonStore = "com.amazon.venezia";
constexpr const char* kAndroidStore = "com.android.vending";
constexpr const char* kOldAndroidStore = "com.google.market";
constexpr const char* kSocialApp = "com.facebook.katana";

std::string package() { return std::string(AppInfo::packageIdentifier()); }

// A failed open ends up in the log only; the caller gets no result to act on.
void openWithSystem(const std::string& address) {
  if (Status opened = UrlOpener::current().open(address); !opened) Log::error(opened.error());
}

}  // namespace

Ref<MostUsedMethod> MostUsedMethod::current;
bool MostUsedMethod::isTakenAlread = false;

MostUsedMethod& MostUsedMethod::Instance() {
  if (!current) {
    Engine& engine = Engine::current();
    SceneObject& holder = engine.createObject("MostUsedMethod");
    current = &holder.addComponent<MostUsedMethod>();
    // The holder belongs to the engine, so it must be registered here to outlive the scene that
    // happened to be open at first use.
    engine.keepAcrossScenes(holder);
  }
  return *current;
}

// Settings loaded after this point do not change an existing instance. The amzn and market deep
// links are not read here; they come from the initialisers in the class.
MostUsedMethod::MostUsedMethod()
    : isAmazon(GlobalValues::isAmazon),
      playStoreDeveloperName(Settings::text("publisher", AppInfo::publisher())),
      amazonRateUsLinkHttp(Settings::text("addresses.amazonAppPrefix")),
      playRateUsLinkHttp(Settings::text("addresses.storeAppPrefix")),
      playMoreAppLinkHttp(Settings::text("addresses.storePublisherSearchPrefix")),
      amazonMoreAppLinkHttp(Settings::text("addresses.amazonMoreApps")),
      fb(Settings::text("addresses.socialDeepLink")),
      facebook(Settings::text("addresses.socialPage")),
      androidBannerId("bloc-sample-banner"),
      androidInterId("bloc-sample-interstitial"),
      androidVideoId("bloc-sample-rewarded") {}

bool MostUsedMethod::checkPackageAppIsPresent(const std::string& package) {
  const std::vector<std::string> installed = InstalledPackages::current().list();
  return std::ranges::find(installed, package) != installed.end();
}

std::string MostUsedMethod::getRateUsLink() const {
  // The store page for rating is always the web form: every store app opens it.
  if (!isAmazon) return playRateUsLinkHttp + package();
  return (checkPackageAppIsPresent(kAmazonStore) ? amazonRateUsLink : amazonRateUsLinkHttp) + package();
}

std::string MostUsedMethod::getMoreAppLink() const {
  if (isAmazon) {
    // The package belongs in the middle of this address, before "&showAll=1", so it is substituted
    // and not appended.
    return withPackage(checkPackageAppIsPresent(kAmazonStore) ? amazonMoreAppLink : amazonMoreAppLinkHttp,
                       package());
  }
  // Either package name counts as the store app; the second lookup runs only when the first finds
  // nothing.
  const bool storeApp = checkPackageAppIsPresent(kAndroidStore) || checkPackageAppIsPresent(kOldAndroidStore);
  return (storeApp ? playMoreAppLink : playMoreAppLinkHttp) + playStoreDeveloperName;
}

std::string MostUsedMethod::getlikeUsLink() const {
  return checkPackageAppIsPresent(kSocialApp) ? fb : facebook;
}

// Uses the web prefix for both stores without asking what is installed here, so the link does not
// depend on this device's apps.
std::string MostUsedMethod::getshareUsLink() const {
  return (isAmazon ? amazonRateUsLinkHttp : playRateUsLinkHttp) + package();
}

int32_t MostUsedMethod::gamePlayedCount() { return Prefs::getInt("gpcount", 0); }

void MostUsedMethod::setGamePlayedCount(int32_t count) {
  if (Status stored = Prefs::setInt("gpcount", count); !stored) Log::error(stored.error());
}

bool MostUsedMethod::isRated() { return Prefs::getInt("israted1", 0) != 0; }

void MostUsedMethod::setIsRated(bool rated) {
  if (Status stored = Prefs::setInt("israted1", rated ? 1 : 0); !stored) Log::error(stored.error());
}

// With a stored count of 5 this is false and with 6 true; it then stays true at higher counts
// until the rated flag is set.
bool MostUsedMethod::ShouldShowRate() const { return gamePlayedCount() >= 6 && !isRated(); }

void MostUsedMethod::YesRateUs() {
  // Stored before the link opens, so the rating question stops even when opening fails.
  setIsRated(true);
  openWithSystem(getRateUsLink());
}

void MostUsedMethod::TakeScreenShotandSave() {
  startRoutine(captureScreen());
  // Set once the capture has been started; the file is written later, when the routine resumes.
  isTakenAlread = true;
}

Routine MostUsedMethod::captureScreen() {
  // The pixels can be read only after the frame has been drawn, so the routine waits here first.
  co_await endOfFrame();
  const Picture screen = ScreenCapture::readPixels({0, 0, Screen::width(), Screen::height()});
  if (screen.empty()) {
    Log::error("No screen to capture into " + screenShotName);
    co_return;
  }
  if (Status saved = screen.savePng(DataFolders::persistent() / screenShotName); !saved) {
    Log::error("Screenshot not saved: " + saved.error());
  }
}

void MostUsedMethod::shareMethod(const std::string&, const std::string&, bool) { Log::info("OnShareCalled"); }

std::string withPackage(const std::string& address, const std::string& package) {
  std::string result = address;
  // In "?app=x&p=x" the first hit follows a "p" and is passed over; the second follows "&" and
  // ends the string, so its x is replaced.
  for (std::size_t at = result.find("p=x"); at != std::string::npos; at = result.find("p=x", at + 1)) {
    const std::size_t end = at + 3;
    const bool parameterStart = at > 0 && (result[at - 1] == '?' || result[at - 1] == '&');
    // Rejects a longer value that merely begins with x, such as "p=xyz".
    const bool valueEnd = end == result.size() || result[end] == '&' || result[end] == '#';
    if (parameterStart && valueEnd) {
      // Only the x at offset 2 of the match is swapped. Stopping here keeps the inserted package
      // from being searched in turn.
      result.replace(at + 2, 1, package);
      break;
    }
  }
  return result;
}

}  // namespace bloc
