/*
 * Keeps a table of the app indexes now on show, so that a tapped tile can move on to a free one.
 * Start fills it from each tile's stored choice; a tap then opens the store page, frees the old
 * index, searches for the next and stores it.
 */
#include "ads/ads_manager.h"

#include <algorithm>
#include <charconv>

#include "level/global_values.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/device/url_opener.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"

namespace bloc {
namespace {

std::string adsKey(int32_t ordinal) { return "Ads" + std::to_string(ordinal); }

}  // namespace

void AdsManager::start() {
  adsInitlization();
  linkTrackInitilization();
}

void AdsManager::adsInitlization() { appUrls = Settings::texts("otherApps"); }

void AdsManager::linkTrackInitilization() {
  // A negative category becomes a huge index here, fails the size test and counts as zero models.
  const auto category = static_cast<std::size_t>(GlobalValues::currentCategory);
  const int32_t a = category < GlobalValues::totalModels.size() ? GlobalValues::totalModels[category] : 0;
  const int32_t spacing = GlobalValues::adsOffset;
  // With 20 models and a spacing of 6: 20 / 6 = 3, (20 + 3 + 1) / 6 = 4, plus 1 gives 5 tiles.
  GlobalValues::adsCells = spacing > 0 ? (a + a / spacing + 1) / spacing + 1 : 0;
  linkTrack.assign(static_cast<std::size_t>(std::max(linkLimit, 0)), false);
  for (int32_t k = 0; k < GlobalValues::adsCells; ++k) {
    const int32_t app = Prefs::getInt(adsKey(k), k);
    if (tracked(app)) linkTrack[static_cast<std::size_t>(app)] = true;
  }
}

void AdsManager::adsSelection(SceneObject& current) {
  // An empty table would also make the remainders below divide by zero.
  if (appUrls.empty() || linkTrack.empty()) return;
  const auto limit = static_cast<int32_t>(linkTrack.size());
  const std::string& name = current.name();
  int32_t ordinal = 0;
  // A name that does not start with a number leaves the ordinal at 0.
  std::from_chars(name.data(), name.data() + name.size(), ordinal);
  int32_t app = Prefs::getInt(adsKey(ordinal), ordinal);
  if (!tracked(app)) {
    Log::error("Promotion tile " + name + " held app " + std::to_string(app) + ", which is out of range");
    // Wraps into range, negatives too: with a limit of 36, ordinal 40 gives 4 and -1 gives 35.
    app = ((ordinal % limit) + limit) % limit;
  }
  if (static_cast<std::size_t>(app) < appUrls.size()) {
    if (Status opened = UrlOpener::current().open(kStoreDetails + appUrls[static_cast<std::size_t>(app)]);
        !opened)
      Log::error(opened.error());
  } else {
    Log::error("No store page is set for app " + std::to_string(app));
  }
  linkTrack[static_cast<std::size_t>(app)] = false;
  // The app just opened is free again, so the search ends on it after one full round at most.
  for (int32_t step = 0; step < limit; ++step) {
    // With a limit of 4 and apps 0, 1 and 2 on show, a tap on 1 skips 2 and settles on 3.
    app = (app + 1) % limit;
    if (!linkTrack[static_cast<std::size_t>(app)]) break;
  }
  if (SceneObject* picture = current.child(0)) {
    if (auto* image = picture->getComponent<Image>())
      image->sprite = Resources::load<Sprite>("ads/" + std::to_string(app));
  }
  if (Status stored = Prefs::setInt(adsKey(ordinal), app); !stored) Log::error(stored.error());
  linkTrack[static_cast<std::size_t>(app)] = true;
}

}  // namespace bloc
