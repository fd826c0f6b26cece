#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/io/preference_store.h"
#include "platform/io/prefs.h"
#include "platform/window/app_loop.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// Stores a setting and asks to quit in its third frame; counts what it sees afterwards.
class Leaver : public Component {
 public:
  int updates = 0;
  bool toldOfQuit = false;

 protected:
  void update() override {
    if (++updates != 3) return;
    (void)Prefs::setInt("IsMusicOn", 0);
    engine().requestQuit();
  }
  void onApplicationQuit() override { toldOfQuit = true; }
};

TEST(AppLoopQuit, AQuitRequestEndsTheLoopAfterItsFrameWithTheStoreInItsFile) {
  test::TempDir dir;
  Prefs::use(PreferenceStore::open(dir / "prefs.db"));
  {
    Engine engine;
    AppLoopOptions options;
    options.display.headless = true;
    options.frames = 1000;
    auto app = AppLoop::open(engine, options);
    ASSERT_TRUE(app) << app.error();
    Leaver& leaver = engine.createObject("Leaver").addComponent<Leaver>();
    ASSERT_TRUE((*app)->run());
    EXPECT_EQ(engine.frameCount(), 3);
    EXPECT_EQ(leaver.updates, 3) << "the frame that asked ran to its end, and no other after it";
    EXPECT_TRUE(leaver.toldOfQuit);
  }
  // The database file alone, without its write-ahead log, already holds the value.
  fs::copy_file(dir / "prefs.db", dir / "alone.db");
  Prefs::use(nullptr);
  auto alone = PreferenceStore::open(dir / "alone.db");
  EXPECT_EQ(alone->getInt("IsMusicOn", -1), 0);
}

}  // namespace
}  // namespace bloc
