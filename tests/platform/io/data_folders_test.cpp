/*
 * Checks which folder is chosen for persistent data: a given flag first, then BLOC_DATA_DIR, then
 * the platform default under XDG_DATA_HOME. Each case runs in a temporary folder with its own
 * environment, and the old environment comes back when the test ends.
 */
#include "platform/io/data_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// Sets or clears environment variables for one test and puts the old values back after it.
class ScopedEnvironment {
 public:
  // The old value is saved only on the first call for a name, so setting it twice still restores
  // what was there before the test. A missing value unsets the variable, unlike an empty one.
  void set(const char* name, const std::optional<std::string>& value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

struct PersistentCase {
  const char* name;
  bool flag;
  std::optional<std::string> environment;  // relative to the test folder; "" stays empty
  const char* expected;                    // relative to the test folder
};

void PrintTo(const PersistentCase& c, std::ostream* out) { *out << c.name; }

class PersistentChoice : public ::testing::TestWithParam<PersistentCase> {};

TEST_P(PersistentChoice, FlagBeatsEnvironmentBeatsPlatformDefault) {
  const PersistentCase& c = GetParam();
  test::TempDir dir;
  ScopedEnvironment env;
  env.set("XDG_DATA_HOME", (dir / "xdg").string());
  // An empty value is passed on unjoined, since joining it to dir would name the test folder
  // instead of leaving the variable empty.
  env.set("BLOC_DATA_DIR", c.environment && !c.environment->empty()
                               ? std::optional<std::string>((dir / *c.environment).string())
                               : c.environment);
  const std::optional<fs::path> flag =
      c.flag ? std::optional<fs::path>(dir / "from-flag" / "nested") : std::nullopt;

  const fs::path chosen = DataFolders::choosePersistent(flag);

  // A trailing slash makes a different fs::path, so from-env/ must come back as from-env to match.
  // The folder must also exist after the call.
  EXPECT_EQ(chosen, dir / c.expected);
  EXPECT_TRUE(fs::is_directory(chosen));
}

INSTANTIATE_TEST_SUITE_P(
    DataFolders, PersistentChoice,
    ::testing::Values(PersistentCase{"flag_and_environment", true, "from-env", "from-flag/nested"},
                      PersistentCase{"flag_only", true, std::nullopt, "from-flag/nested"},
                      PersistentCase{"environment_only", false, "from-env", "from-env"},
                      PersistentCase{"environment_with_trailing_slash", false, "from-env/", "from-env"},
                      PersistentCase{"empty_environment", false, "", "xdg/Bloc Games/Bloc"},
                      PersistentCase{"neither", false, std::nullopt, "xdg/Bloc Games/Bloc"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bloc
