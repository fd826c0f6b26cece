/*
 * Runs a loopback web server with canned answers and checks which of them count as being online.
 * probe() is tested with an explicit address and time-out, isOnline() with the address it takes
 * from the settings file.
 */
#include "platform/io/connectivity.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/io/settings.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

using namespace std::chrono_literals;

class ConnectivityTest : public ::testing::Test {
 protected:
  ConnectivityTest()
      : server_({
            {"/ok", test::httpAnswer(200, "OK", "fine")},
            // What probe pages commonly send: a status line and no body, not even a length.
            {"/204", "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n"},
            {"/298", test::httpAnswer(298, "Odd", "")},
            {"/299", test::httpAnswer(299, "Odd", "x")},
            {"/moved", test::httpAnswer(302, "Found", "", "Location: /204\r\n")},
            {"/portal", test::httpAnswer(302, "Found", "", "Location: /missing\r\n")},
            {"/missing", test::httpAnswer(404, "Not Found", "no such page")},
            {"/broken", test::httpAnswer(500, "Internal Server Error", "oops")},
            {"/hang", ""},
        }) {}

  // The stream is a temporary that closes at the end of its statement, so the file is complete
  // before load() reads it. The address goes into the JSON unescaped and must hold no quotes or
  // backslashes.
  void useProbe(std::string_view url) {
    std::ofstream(dir_ / "settings.json") << R"({"addresses": {"connectivityProbe": ")" << url << R"("}})";
    ASSERT_TRUE(Settings::load(dir_ / "settings.json", {}));
  }

  test::TempDir dir_;
  test::LoopbackServer server_;
};

TEST_F(ConnectivityTest, OnlineOnlyForAnAnswerFrom200To298) {
  struct Case {
    std::string url;
    bool online;
  };
  // Redirects are followed and the final answer decides: /moved leads to a 204 and is online,
  // /portal to a 404 and is not. 298 is the last code accepted.
  const Case cases[] = {
      {server_.url("/ok"), true},
      {server_.url("/204"), true},
      {server_.url("/298"), true},
      {server_.url("/299"), false},
      {server_.url("/moved"), true},
      {server_.url("/portal"), false},
      {server_.url("/missing"), false},
      {server_.url("/broken"), false},
      {server_.url("/hang"), false},
      {"http://127.0.0.1:" + std::to_string(test::closedPort()) + "/", false},
      {"not an address", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // The time-out keeps /hang from blocking the loop.
    EXPECT_EQ(Connectivity::probe(c.url, 300ms), c.online);
  }
}

TEST_F(ConnectivityTest, IsOnlineAsksTheProbeAddressSetting) {
  // Each reload must change the answer of the next call, so neither the address nor the result may
  // be remembered.
  useProbe(server_.url("/204"));
  EXPECT_TRUE(Connectivity::isOnline());
  useProbe(server_.url("/missing"));
  EXPECT_FALSE(Connectivity::isOnline());
  useProbe("");
  EXPECT_FALSE(Connectivity::isOnline());
}

// Without its own time-out the probe of a silent server would never return.
TEST_F(ConnectivityTest, ASilentProbeAddressReadsAsOffline) {
  useProbe(server_.url("/hang"));
  EXPECT_FALSE(Connectivity::isOnline());
}

}  // namespace
}  // namespace bloc
