#include "app/startup.h"

#include "level/global_values.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/io/atomic_file.h"
#include "platform/io/data_folders.h"
#include "platform/io/preference_store.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "platform/io/shipped_files.h"
#include "platform/render/sprite_resources.h"
#include "play/shapes.h"

namespace bloc {

void startPlatformServices(const StartupOptions& options) {
  DataFolders::configure(DataFolders::choosePersistent(options.dataDir));
  // A data folder that cannot be written costs the bug-report copy of the log, not the game.
  if (Status kept = Log::keepFile(DataFolders::persistent() / "logs"); !kept) {
    Log::error("No log file: " + kept.error());
  }
  Log::info("Persistent data: " + DataFolders::persistent().string());
  // Without them the game still starts, to show what it can; the reason is in the log.
  if (Status shipped = ShippedFiles::open(ShippedFiles::chooseRoot()); !shipped) {
    Log::error("The game's shipped files cannot be read: " + shipped.error());
  } else {
    Log::info("Shipped files: " + ShippedFiles::root());
  }

  // Interrupted writes of earlier runs leave temporaries beside the files they were to replace.
  removeStaleTemporaries(DataFolders::persistent());
  Prefs::use(PreferenceStore::open(DataFolders::persistent() / "prefs.db"));
  registerShapeResources();
  registerSpriteResources();
  // Sounds load before the audio device opens and are decoded once it has.
  AudioClip::registerLoader();

  if (Status loaded = Settings::loadShipped(DataFolders::persistent() / "settings.json"); !loaded) {
    Log::error("Product settings not loaded: " + loaded.error() + "; built-in values are used");
  }
  GlobalValues::bannerID1 = Settings::text("adUnits.banner1", GlobalValues::bannerID1);
  GlobalValues::bannerID2 = Settings::text("adUnits.banner2", GlobalValues::bannerID2);
  GlobalValues::interstitialID = Settings::text("adUnits.interstitial", GlobalValues::interstitialID);
  GlobalValues::videoID = Settings::text("adUnits.video", GlobalValues::videoID);
}

}  // namespace bloc
