/*
 * Checks preference calls with and without an installed store. Both tests change the one shared
 * store through Prefs::use, where null takes it out again, and the second reopens the file to show
 * that the values reached disk.
 */
#include "platform/io/prefs.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

int errorsContaining(std::string_view text) {
  int count = 0;
  for (const auto& e : Log::entries()) {
    if (e.level == LogLevel::Error && e.text.find(text) != std::string::npos) ++count;
  }
  return count;
}

TEST(Prefs, WithoutAStoreKeepsValuesInMemoryAndComplainsOnce) {
  Prefs::use(nullptr);
  Log::clear();

  ASSERT_TRUE(Prefs::setInt("level", 3));
  EXPECT_EQ(Prefs::getInt("level"), 3);
  EXPECT_EQ(Prefs::getString("missing", "default"), "default");

  // Three calls ran without a store, yet one message is expected.
  EXPECT_EQ(errorsContaining("before a preference store was installed"), 1);
  EXPECT_TRUE(Prefs::store().file().empty());
}

TEST(Prefs, ForwardsToTheInstalledStore) {
  test::TempDir dir;
  Prefs::use(PreferenceStore::open(dir / "prefs.db"));

  ASSERT_TRUE(Prefs::setString("S0-7", "3,12"));
  ASSERT_TRUE(Prefs::setFloat("P0-7", 0.25f));
  ASSERT_TRUE(Prefs::setInt("gone", 1));
  ASSERT_TRUE(Prefs::deleteKey("gone"));
  EXPECT_EQ(Prefs::store().file(), dir / "prefs.db");
  // Takes the first store out before its file is opened again directly.
  Prefs::use(nullptr);

  auto store = PreferenceStore::open(dir / "prefs.db");
  EXPECT_EQ(store->getString("S0-7"), "3,12");
  EXPECT_EQ(store->getFloat("P0-7"), 0.25f);
  EXPECT_FALSE(store->hasKey("gone"));
}

}  // namespace
}  // namespace bloc
