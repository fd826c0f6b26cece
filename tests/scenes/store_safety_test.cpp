// The play scene with a real preference store on disk: what the player is told when the store
// was damaged, and saving that never leaves the two progress values apart.

#include <sqlite3.h>

#include <fstream>

#include "catalogue/gallery_fixture.h"
#include "frontend/small_components.h"
#include "frontend/store_notice.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "scenes/main_scene_fixture.h"

namespace bloc {
namespace {

// Keeps the preferences in a real file inside the test's data folder, so a test can damage that
// file before it is opened or make chosen writes fail later.
class StoreSafety : public test::MainScene {
 protected:
  std::filesystem::path storeFile() const { return data / "prefs.db"; }
  // Storing IsUserLearning as 1 keeps the tutorial panel closed when the scene opens. The test
  // that needs the tutorial opens the store itself and leaves this value unset.
  void useStore() {
    Prefs::use(PreferenceStore::open(storeFile()));
    (void)Prefs::setInt("IsUserLearning", 1);
  }
  // Makes every write of `key` fail, as a failing disk would, until the trigger is dropped.
  void refuseWritesOf(const std::string& key) {
    // A second connection to the same file, so the trigger lands in the database the game writes
    // to. The prefs table has to exist already, which is why the store is opened first.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile().c_str(), &db), SQLITE_OK);
    // RAISE(ABORT) undoes the failing statement and hands its text back as the error, which is how
    // the log check finds "injected failure".
    const std::string sql = "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = '" + key +
                            "' BEGIN SELECT RAISE(ABORT, 'injected failure'); END";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  const Toast& toast() const { return *Toast::current; }
  float toastAlpha() const { return toast().object().getComponent<CanvasGroup>()->alpha; }
};

TEST_F(StoreSafety, APlacedPartSavesBothProgressValuesOrNeither) {
  useStore();
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({3, 2}), levelFile()));
  open();
  engine.advance(0.5);
  dragFirstButtonTo(game->hint->transform().position());
  ASSERT_EQ(Prefs::getString("S0-3"), "0,1");
  // The level has 3 + 2 = 5 parts and one is placed: 1 / 5 gives 20 percent.
  ASSERT_NEAR(Prefs::getFloat("P0-3"), 20.0f, 1e-4f);

  // Only the percent is refused; a write of S0-3 by itself would still succeed. S0-3 staying at
  // "0,1" after the second part therefore shows that both values are saved as one unit.
  refuseWritesOf("P0-3");
  engine.advance(0.5);
  dragFirstButtonTo(game->hint->transform().position());
  ASSERT_EQ(game->numberofPartCompletedInRequiredGroup, 2) << "play goes on";
  EXPECT_EQ(Prefs::getString("S0-3"), "0,1") << "the parts went back with the percent";
  EXPECT_NEAR(Prefs::getFloat("P0-3"), 20.0f, 1e-4f);
  EXPECT_TRUE(Log::contains("injected failure", LogLevel::Error));
}

TEST_F(StoreSafety, ADamagedStoreIsToldOnceByAToast) {
  // 3000 bytes of 'z' lack the header that an SQLite file starts with, so the file cannot be
  // opened as a database.
  std::ofstream(storeFile(), std::ios::binary) << std::string(3000, 'z');
  useStore();
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({3, 2}), levelFile()));
  open();
  EXPECT_EQ(toast().toast_Text->text, StoreNotice::message({PreferenceStore::Notice::MovedAside}));
  EXPECT_EQ(toastAlpha(), 1.0f);
  EXPECT_FALSE(Prefs::store().movedAsideTo().empty());
  EXPECT_TRUE(std::filesystem::exists(Prefs::store().movedAsideTo())) << "kept";

  // A tenth of a second past the notice's own duration, so the toast must be gone.
  engine.advance(StoreNotice::kSeconds + 0.1);
  EXPECT_EQ(toastAlpha(), 0.0f);
  open();  // the scene again: the player was told already
  EXPECT_EQ(toastAlpha(), 0.0f);
}

TEST_F(StoreSafety, TheToastWaitsForTheTutorialToClose) {
  std::ofstream(storeFile(), std::ios::binary) << std::string(3000, 'z');
  Prefs::use(PreferenceStore::open(storeFile()));  // reset: the tutorial comes back
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({3, 2}), levelFile()));
  open();
  ASSERT_TRUE(GlobalValues::isPanelOpen);
  // A whole second passes with the panel open, to show that the toast is held back and not merely
  // late.
  engine.advance(1.0);
  EXPECT_EQ(toastAlpha(), 0.0f);

  SceneObject* close = game->videoPlayerObject->findChild("Card/Close");
  ASSERT_NE(close, nullptr);
  tap(*close);
  ASSERT_FALSE(GlobalValues::isPanelOpen);
  EXPECT_EQ(toastAlpha(), 1.0f);
  EXPECT_EQ(toast().toast_Text->text, StoreNotice::message({PreferenceStore::Notice::MovedAside}));
}

class GalleryStoreSafety : public test::Gallery {};

// The catalogue is where the lost progress shows first, so it is told there.
TEST_F(GalleryStoreSafety, ADamagedStoreIsToldInTheCatalogueOnce) {
  const std::filesystem::path store = data / "prefs.db";
  std::ofstream(store, std::ios::binary) << std::string(3000, 'z');
  Prefs::use(PreferenceStore::open(store));
  open();
  ASSERT_TRUE(Toast::current);
  EXPECT_EQ(Toast::current->toast_Text->text, StoreNotice::message({PreferenceStore::Notice::MovedAside}));
  EXPECT_EQ(Toast::current->_canvasGroup->alpha, 1.0f);

  // The first telling has to fade before the scene is opened again; otherwise an alpha left over
  // from it could not be told from a second toast.
  engine.advance(StoreNotice::kSeconds + 0.1);
  EXPECT_EQ(Toast::current->_canvasGroup->alpha, 0.0f);
  open();
  EXPECT_EQ(Toast::current->_canvasGroup->alpha, 0.0f) << "told once";
}

// The text depends on the list alone: an empty list gives an empty string, and several notices are
// joined by a newline in the order given.
TEST(StoreNoticeText, NamesEachProblemOnItsOwnLines) {
  using Notice = PreferenceStore::Notice;
  EXPECT_EQ(StoreNotice::message({}), "");
  EXPECT_NE(StoreNotice::message({Notice::CannotSave}).find("cannot be saved"), std::string::npos);
  EXPECT_EQ(StoreNotice::message({Notice::MovedAside, Notice::CannotSave}),
            StoreNotice::message({Notice::MovedAside}) + "\n" + StoreNotice::message({Notice::CannotSave}));
}

}  // namespace
}  // namespace bloc
