/*
 * Checks the store and social links, the rule for asking for a rating, and the picture taken for
 * sharing. The tests run on the shipped settings with preferences in memory, and recording doubles
 * show which installed apps were looked up and which addresses were opened. The object under test
 * is a single shared instance that takes its store choice when it is made, so a test has to set
 * the global store flag before asking for the instance, and has to drop the old instance to choose
 * again.
 */
#include "store/most_used_method.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "level/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/installed_packages.h"
#include "platform/device/url_opener.h"
#include "platform/input/screen.h"
#include "platform/io/data_folders.h"
#include "platform/io/preference_store.h"
#include "platform/io/prefs.h"
#include "platform/io/settings.h"
#include "platform/render/headless.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPackage = "com.blocgames.bloc";

// The product's own settings file, so the addresses tested are the ones that ship.
class StoreLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The second path names a file that does not exist in the fresh folder, so the values come
    // from the shipped file alone.
    ASSERT_TRUE(
        Settings::load(fs::path(BLOC_SHIPPED_DIR).parent_path() / "settings.json", dir / "none.json"));
    Prefs::use(PreferenceStore::openInMemory());
    auto packages = std::make_unique<RecordingInstalledPackages>();
    // The raw pointer is taken before ownership moves away, as is the one to the opener's list
    // below. Both are good only while these doubles stay installed.
    device = packages.get();
    InstalledPackages::use(std::move(packages));
    auto opener = std::make_unique<RecordingUrlOpener>();
    opened = &opener->opened;
    UrlOpener::use(std::move(opener));
    DataFolders::configure(dir.path());
  }
  void TearDown() override {
    // These statics outlive the test, but the engine that owns the instance does not. Left set,
    // the pointer would lead the next test to a destroyed object.
    MostUsedMethod::current = nullptr;
    MostUsedMethod::isTakenAlread = false;
    GlobalValues::isAmazon = false;
    InstalledPackages::use(nullptr);
    UrlOpener::use(nullptr);
    Prefs::use(nullptr);
  }

  test::TempDir dir;
  Engine engine;
  RecordingInstalledPackages* device = nullptr;
  std::vector<std::string>* opened = nullptr;
};

TEST_F(StoreLinks, EachLinkPicksItsDeepOrWebFormByStoreAndInstalledApp) {
  const std::string storeWeb = Settings::text("addresses.storeAppPrefix");
  const std::string amazonWeb = Settings::text("addresses.amazonAppPrefix");
  // The expected links below are made by appending to these prefixes, so each has to end exactly
  // where its value begins.
  ASSERT_TRUE(storeWeb.ends_with("?id=") && amazonWeb.ends_with("?p=")) << storeWeb << " " << amazonWeb;
  const std::string publisherWeb = Settings::text("addresses.storePublisherSearchPrefix");
  ASSERT_TRUE(publisherWeb.ends_with("?q=pub:"));
  const std::string amazonMoreWeb = Settings::text("addresses.amazonMoreApps");
  // Adding 2 to the position of "p=x" keeps "p=" and cuts off the x: an address ending in
  // "?p=x&showAll=1" becomes "?p=", then the package, then "&showAll=1".
  const std::string amazonMoreWebFilled =
      amazonMoreWeb.substr(0, amazonMoreWeb.find("p=x") + 2) + kPackage + "&showAll=1";

  struct Case {
    const char* what;
    bool amazon;
    std::vector<std::string> installed;
    std::string rate, more, like, share;
  };
  // The rows show which links react to which app. With the Android store, its app changes only the
  // "more" link, and the rating link stays a web address. With Amazon, its app changes both. The
  // share link is the web form in every row. The last row shows that package names are compared
  // with their letter case, so a near match falls back to the web.
  const Case cases[] = {
      {"Android store, nothing installed",
       false,
       {},
       storeWeb + kPackage,
       publisherWeb + "Bloc Games",
       Settings::text("addresses.socialPage"),
       storeWeb + kPackage},
      {"Android store, its app installed",
       false,
       {"com.android.vending"},
       storeWeb + kPackage,
       "market://search?q=pub:Bloc Games",
       Settings::text("addresses.socialPage"),
       storeWeb + kPackage},
      {"Android store, only the old store app",
       false,
       {"com.google.market"},
       storeWeb + kPackage,
       "market://search?q=pub:Bloc Games",
       Settings::text("addresses.socialPage"),
       storeWeb + kPackage},
      {"Android store, social app installed",
       false,
       {"com.facebook.katana"},
       storeWeb + kPackage,
       publisherWeb + "Bloc Games",
       "fb://page/100000000000000",
       storeWeb + kPackage},
      {"Amazon, nothing installed",
       true,
       {},
       amazonWeb + kPackage,
       amazonMoreWebFilled,
       Settings::text("addresses.socialPage"),
       amazonWeb + kPackage},
      {"Amazon, its app installed",
       true,
       {"com.amazon.venezia", "com.android.vending"},
       std::string("amzn://apps/android?p=") + kPackage,
       std::string("amzn://apps/android?p=") + kPackage + "&showAll=1",
       Settings::text("addresses.socialPage"),
       amazonWeb + kPackage},
      {"Amazon app named in other letter case",
       true,
       {"com.Amazon.Venezia"},
       amazonWeb + kPackage,
       amazonMoreWebFilled,
       Settings::text("addresses.socialPage"),
       amazonWeb + kPackage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, Instance() would return the object made for the first case, and the later
    // Amazon rows would be answered with the Android store's links.
    MostUsedMethod::current = nullptr;
    GlobalValues::isAmazon = c.amazon;
    device->installed = c.installed;
    MostUsedMethod& links = MostUsedMethod::Instance();
    EXPECT_EQ(links.getRateUsLink(), c.rate);
    EXPECT_EQ(links.getMoreAppLink(), c.more);
    EXPECT_EQ(links.getlikeUsLink(), c.like);
    EXPECT_EQ(links.getshareUsLink(), c.share);
  }
}

TEST_F(StoreLinks, TheStoreChoiceIsFixedWhenTheInstanceIsMadeNotLater) {
  GlobalValues::isAmazon = true;
  MostUsedMethod& links = MostUsedMethod::Instance();
  EXPECT_TRUE(links.getRateUsLink().starts_with(Settings::text("addresses.amazonAppPrefix")))
      << "already in the frame of its creation";
  // The flag is turned back and a frame is run, so that a start-up step reading it again on the
  // first frame would be caught.
  GlobalValues::isAmazon = false;
  engine.frame(0.02);
  EXPECT_TRUE(links.isAmazon);
}

TEST_F(StoreLinks, TheSecondStoreAppIsAskedForOnlyWithoutTheFirstAndNothingIsCached) {
  MostUsedMethod& links = MostUsedMethod::Instance();
  device->installed = {"com.android.vending"};
  (void)links.getMoreAppLink();
  // The first store app is found, so a single lookup is enough.
  EXPECT_EQ(device->enumerations, 1);
  device->installed = {};
  EXPECT_EQ(links.getMoreAppLink(), Settings::text("addresses.storePublisherSearchPrefix") + "Bloc Games");
  // Now neither store app is installed, so both are asked for: 1 + 2 = 3 lookups. The changed
  // answer also shows that the earlier result was not kept.
  EXPECT_EQ(device->enumerations, 3);
  (void)links.getRateUsLink();
  EXPECT_EQ(device->enumerations, 3) << "the Android store's rating page needs no check";
}

TEST_F(StoreLinks, OnlyThePlaceholderBecomesThePackage) {
  EXPECT_EQ(withPackage("https://box.example/apps?p=x&showAll=1", "a.b"),
            "https://box.example/apps?p=a.b&showAll=1");
  EXPECT_EQ(withPackage("amzn://apps/android?p=x&showAll=1", "a.b"), "amzn://apps/android?p=a.b&showAll=1");
  // The near misses both contain the letters "p=x": "top=x" ends with them and "p=xy" begins with
  // them. Only a parameter named exactly p with the value x may be replaced.
  EXPECT_EQ(withPackage("https://x.example/?top=x&p=x", "a.b"), "https://x.example/?top=x&p=a.b");
  EXPECT_EQ(withPackage("https://box.example/?p=xy", "a.b"), "https://box.example/?p=xy");
}

TEST_F(StoreLinks, OneInstanceForTheProcessThatOutlivesScenes) {
  engine.registerScene("Other", [](Engine& e) { e.createObject("thing"); });
  ASSERT_TRUE(engine.openScene("Other"));
  MostUsedMethod& first = MostUsedMethod::Instance();
  EXPECT_EQ(&MostUsedMethod::Instance(), &first);
  // Opening the scene afresh must neither destroy the instance nor make a second one, so its
  // address is compared again afterwards.
  ASSERT_TRUE(engine.loadScene("Other"));
  engine.frame(0.02);
  EXPECT_EQ(&MostUsedMethod::Instance(), &first);
  ASSERT_NE(engine.find("MostUsedMethod"), nullptr);
  EXPECT_EQ(&first.object(), engine.find("MostUsedMethod"));
}

TEST_F(StoreLinks, RateRuleAsksAfterSixGamesUntilRated) {
  struct Case {
    int played;
    // Empty means that the key is not stored at all, which is a different case from a stored 0.
    std::optional<int> rated;
    bool ask;
  };
  // The question is due from six games on, as long as the rated value is 0 or absent. So 5 games
  // give no, 6 give yes, and any other rated value, 7 as well as 1, stops it.
  const Case cases[] = {{0, {}, false}, {5, 0, false}, {6, {}, true},  {6, 0, true},
                        {6, 1, false},  {40, 0, true}, {40, 7, false}, {-3, 0, false}};
  MostUsedMethod& links = MostUsedMethod::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.played << " played, rated " << c.rated.value_or(-1));
    // Clears what the previous row stored. Otherwise the row with 6 games and no rated value would
    // still find the 0 from the row before it.
    ASSERT_TRUE(Prefs::deleteAll());
    ASSERT_TRUE(Prefs::setInt("gpcount", c.played));
    if (c.rated) {
      ASSERT_TRUE(Prefs::setInt("israted1", *c.rated));
    }
    EXPECT_EQ(links.ShouldShowRate(), c.ask);
  }
  EXPECT_FALSE(links.shouldShowLeaderboard());
}

TEST_F(StoreLinks, CounterAndRatedFlagAreStoredUnderTheirKeys) {
  EXPECT_EQ(MostUsedMethod::gamePlayedCount(), 0);
  MostUsedMethod::setGamePlayedCount(9);
  // The keys are written out here instead of being read back through the same class, because
  // renaming one would cut players off from the values they have already stored.
  EXPECT_EQ(Prefs::getInt("gpcount"), 9);
  EXPECT_FALSE(MostUsedMethod::isRated());
  MostUsedMethod::setIsRated(true);
  EXPECT_EQ(Prefs::getInt("israted1"), 1);
  MostUsedMethod::setIsRated(false);
  EXPECT_EQ(Prefs::getInt("israted1"), 0);
}

// Sees what was stored at the moment an address is opened.
class OpenerReadingTheFlag final : public UrlOpener {
 public:
  std::vector<std::pair<std::string, int>> seen;
  Status open(std::string_view url) override {
    // The default of -1 tells a flag that was never stored from one stored as 0.
    seen.emplace_back(url, Prefs::getInt("israted1", -1));
    return success();
  }
};

TEST_F(StoreLinks, YesRateUsRecordsTheRatingBeforeOpeningTheStore) {
  auto opener = std::make_unique<OpenerReadingTheFlag>();
  OpenerReadingTheFlag& watching = *opener;
  // This takes the place of the fixture's opener, so the fixture's list of opened addresses must
  // not be used in this test.
  UrlOpener::use(std::move(opener));
  MostUsedMethod::Instance().YesRateUs();
  ASSERT_EQ(watching.seen.size(), 1u);
  EXPECT_EQ(watching.seen[0].first, Settings::text("addresses.storeAppPrefix") + kPackage);
  // A 1 means the rating was already stored when the address was opened; the other order would
  // have shown -1.
  EXPECT_EQ(watching.seen[0].second, 1);
  // Ten games would be enough to ask, so only the stored rating can keep the question away.
  MostUsedMethod::setGamePlayedCount(10);
  EXPECT_FALSE(MostUsedMethod::Instance().ShouldShowRate());
}

TEST_F(StoreLinks, ShareMethodOnlyLogs) {
  Log::clear();
  MostUsedMethod::Instance().shareMethod("https://a.example/", "hello", true);
  EXPECT_TRUE(Log::contains("OnShareCalled", LogLevel::Info));
  // Apart from the log entry the call must leave no trace: no address opened and no picture
  // written.
  EXPECT_TRUE(opened->empty());
  EXPECT_FALSE(fs::exists(dir / "screentoshare.png"));
}

TEST_F(StoreLinks, TheScreenIsCapturedIntoTheShareFileAtTheEndOfTheFrame) {
  auto headless = HeadlessRenderer::open(Screen::width(), Screen::height());
  ASSERT_TRUE(headless) << headless.error();
  (*headless)->attach(engine);
  // This only requests the picture. The capture waits for the end of the frame, when there is a
  // finished image to read.
  MostUsedMethod::Instance().TakeScreenShotandSave();
  EXPECT_TRUE(MostUsedMethod::isTakenAlread);
  EXPECT_FALSE(fs::exists(dir / "screentoshare.png")) << "nothing is written before the frame ends";
  engine.frame(0.02);
  // The renderer is local to this test and is destroyed before the fixture's engine, so the engine
  // has to let go of it first.
  engine.setRenderStage({});
  auto picture = Picture::load(dir / "screentoshare.png");
  ASSERT_TRUE(picture) << picture.error();
  EXPECT_EQ(picture->width(), Screen::width());
  EXPECT_EQ(picture->height(), Screen::height());
}

TEST_F(StoreLinks, WithoutAScreenNothingIsWrittenAndTheFailureIsLogged) {
  Log::clear();
  // No renderer is attached in this test, so the capture finds nothing to read when the frame
  // ends.
  MostUsedMethod::Instance().TakeScreenShotandSave();
  engine.frame(0.02);
  EXPECT_FALSE(fs::exists(dir / "screentoshare.png"));
  EXPECT_TRUE(Log::contains("No screen to capture", LogLevel::Error));
}

}  // namespace
}  // namespace bloc
