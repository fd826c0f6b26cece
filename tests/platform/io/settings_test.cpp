/*
 * Exercises the loading of two JSON files, a shipped one with a user override laid over it, and
 * the typed reads that follow. The fixture writes the shipped file, and a test that needs an
 * override writes it before calling load. Loaded values are static state, so a later load replaces
 * what an earlier one left. The two files are treated differently: a bad override is logged and
 * passed over, while a bad shipped file fails the load and leaves reads with their fallbacks.
 */
#include "platform/io/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/core/log.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, std::string_view text) { std::ofstream(file) << text; }

// The limits sit around the edge of a signed 32-bit integer: 2147483647 is the largest that fits
// and 2147483648 is one too many. The 2 among otherApps is there to be skipped by a read of texts.
constexpr std::string_view kShipped = R"({
  "publisher": "Bloc Games",
  "addresses": {"storePage": "https://store.example/a", "termsOfUse": "https://terms.example/"},
  "limits": {"small": -5, "large": 2147483648, "largest": 2147483647},
  "otherApps": ["one", 2, "three"],
  "adUnits": {"video": "video-unit"}
})";

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() { writeFile(dir_ / "settings.json", kShipped); }
  fs::path shipped() const { return dir_ / "settings.json"; }
  fs::path user() const { return dir_ / "user.json"; }

  test::TempDir dir_;
};

TEST_F(SettingsTest, ProductFileHoldsEveryAddressAndUnit) {
  // The settings file from the build's own assets, not the small one the fixture writes.
  const fs::path product = fs::path(BLOC_TEST_BINARY_DIR) / "assets" / "settings.json";
  ASSERT_TRUE(Settings::load(product, user()));
  for (const char* key : {"adUnits.banner1", "adUnits.banner2", "adUnits.interstitial", "adUnits.video",
                          "addresses.connectivityProbe", "addresses.storePage", "addresses.publisherPage",
                          "addresses.socialPage", "addresses.privacyPolicy", "addresses.termsOfUse"}) {
    EXPECT_NE(Settings::text(key), "") << key;
  }
  EXPECT_EQ(Settings::text("publisher"), "Bloc Games");
  EXPECT_TRUE(Settings::text("addresses.storePage").ends_with("com.blocgames.bloc"));
}

TEST_F(SettingsTest, TypedReadsFallBackOnMissingOrMistypedKeys) {
  // No user file exists here, and the load still succeeds: an absent override is not an error.
  ASSERT_TRUE(Settings::load(shipped(), user()));
  EXPECT_EQ(Settings::text("addresses.storePage", "-"), "https://store.example/a");
  EXPECT_EQ(Settings::text("addresses.nowhere", "-"), "-");
  // This key leads to an object, and the next one tries to step inside a text. Both give the
  // fallback, as a missing key does.
  EXPECT_EQ(Settings::text("addresses", "-"), "-");
  EXPECT_EQ(Settings::text("publisher.name", "-"), "-");
  EXPECT_EQ(Settings::text("limits.small", "-"), "-");
  EXPECT_EQ(Settings::integer("limits.small", 1), -5);
  EXPECT_EQ(Settings::integer("limits.largest", 1), 2147483647);
  EXPECT_EQ(Settings::integer("limits.large", 1), 1) << "does not fit 32 bits";
  EXPECT_EQ(Settings::integer("publisher", 1), 1);
  // The number between the two texts is left out, and the others keep their order.
  EXPECT_EQ(Settings::texts("otherApps"), (std::vector<std::string>{"one", "three"}));
  EXPECT_TRUE(Settings::texts("publisher").empty());
  EXPECT_TRUE(Settings::texts("installedPackages").empty());
}

TEST_F(SettingsTest, OverrideIsMergedKeyByKey) {
  // Covers the ways a merge can go: an object is merged by its keys, so termsOfUse survives; a
  // list is replaced whole, so "one" and "three" are gone; null wipes out the section it names;
  // and a new key is added.
  writeFile(user(), R"({"addresses": {"storePage": "https://mine.example/"}, "otherApps": ["mine"],
                        "limits": {"small": 7}, "adUnits": null, "extra": "added"})");
  ASSERT_TRUE(Settings::load(shipped(), user()));
  EXPECT_EQ(Settings::text("addresses.storePage"), "https://mine.example/");
  EXPECT_EQ(Settings::text("addresses.termsOfUse"), "https://terms.example/");
  EXPECT_EQ(Settings::integer("limits.small"), 7);
  EXPECT_EQ(Settings::integer("limits.largest"), 2147483647);
  EXPECT_EQ(Settings::texts("otherApps"), std::vector<std::string>{"mine"});
  EXPECT_EQ(Settings::text("adUnits.video", "-"), "-");
  EXPECT_EQ(Settings::text("extra"), "added");
  EXPECT_EQ(Settings::text("publisher"), "Bloc Games");
}

TEST_F(SettingsTest, BrokenOverrideIsIgnoredAndNamed) {
  // A truncated object, a list, an empty file and a bare text. The list and the text are valid
  // JSON, but their top level is not an object with keys to merge.
  for (std::string_view broken : {R"({"publisher": "cut off)", "[\"a list\"]", "", "\"text\""}) {
    SCOPED_TRACE(broken);
    writeFile(user(), broken);
    // Cleared in each round, so the error found below belongs to this override and not to the one
    // before.
    Log::clear();
    ASSERT_TRUE(Settings::load(shipped(), user()));
    EXPECT_EQ(Settings::text("publisher"), "Bloc Games");
    EXPECT_EQ(Settings::text("addresses.storePage"), "https://store.example/a");
    EXPECT_TRUE(Log::contains(user().string(), LogLevel::Error));
  }
}

TEST_F(SettingsTest, MissingShippedFileFailsAndLeavesNothing) {
  // A good load comes first, so the last check shows that the failed one discards these values
  // instead of keeping them.
  ASSERT_TRUE(Settings::load(shipped(), user()));
  const Status missing = Settings::load(dir_ / "nope.json", user());
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("nope.json"), std::string::npos);
  EXPECT_EQ(Settings::text("publisher", "-"), "-");
}

// Files that once stopped the game from starting; each is now refused with its name logged, and
// the shipped values stay in use.
struct UnreadableOverride {
  const char* name;
  // Puts the unreadable thing at the given path; it may be a file or a folder.
  std::function<void(const fs::path&)> make;
};

// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const UnreadableOverride& c, std::ostream* out) { *out << c.name; }

class UnreadableOverrideTest : public SettingsTest,
                               public ::testing::WithParamInterface<UnreadableOverride> {};

TEST_P(UnreadableOverrideTest, IsLoggedAndTheShippedValuesAreUsed) {
  GetParam().make(user());
  Log::clear();
  ASSERT_TRUE(Settings::load(shipped(), user()));
  EXPECT_EQ(Settings::text("publisher"), "Bloc Games");
  EXPECT_TRUE(Log::contains(user().string(), LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, UnreadableOverrideTest,
    ::testing::Values(UnreadableOverride{"nested_40000_deep",
                                         [](const fs::path& f) {
                                           // The brackets balance, so the text is well-formed JSON
                                           // and its depth is the one thing to refuse.
                                           writeFile(f, "{\"a\":" + std::string(40000, '[') +
                                                            std::string(40000, ']') + "}");
                                         }},
                      UnreadableOverride{"a_folder", [](const fs::path& f) { fs::create_directory(f); }},
                      UnreadableOverride{"larger_than_any_settings_file",
                                         [](const fs::path& f) {
                                           // Sparse: refused by its size, never read.
                                           writeFile(f, "{}");
                                           // 200 shifted left by 20 is 209715200 bytes, or 200
                                           // MiB.
                                           fs::resize_file(f, 200u << 20);
                                         }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, AShippedFileThatCannotBeReadFailsWithoutThrowing) {
  fs::remove(shipped());
  // The path exists but is a folder, which differs from the missing file tested above.
  fs::create_directory(shipped());
  const Status folder = Settings::load(shipped(), user());
  EXPECT_FALSE(folder.ok());
  EXPECT_EQ(Settings::text("publisher", "-"), "-");
}

TEST_F(SettingsTest, AValueOfTheWrongTypeIsLoggedOnce) {
  writeFile(user(), R"({"mistyped": {"unit": 12, "count": "twelve", "apps": "one"}})");
  ASSERT_TRUE(Settings::load(shipped(), user()));
  // Cleared after the load, so the count below covers the reads alone.
  Log::clear();
  EXPECT_EQ(Settings::text("mistyped.unit", "built-in"), "built-in");
  EXPECT_EQ(Settings::text("mistyped.unit", "built-in"), "built-in");
  EXPECT_EQ(Settings::integer("mistyped.count", 3), 3);
  EXPECT_TRUE(Settings::texts("mistyped.apps").empty());
  int logged = 0;
  for (const auto& e : Log::entries())
    logged += e.level == LogLevel::Error && e.text.find("mistyped.") != std::string::npos;
  // Four reads touch three mistyped keys. The unit is read twice but logged once, which gives 1 +
  // 1 + 1 = 3.
  EXPECT_EQ(logged, 3);
  EXPECT_TRUE(Log::contains("\"mistyped.unit\" is not text", LogLevel::Error));
}

}  // namespace
}  // namespace bloc
