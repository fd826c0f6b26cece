/*
 * Runs WebFetch and httpGet against files in a temporary folder and canned answers from a loopback
 * server, so no outside network is involved. The fixture lays out the folder, a secret file and
 * the server's paths; a test then fetches an address and checks error, status and body together.
 * Tests that need just the final result go through fetched(), which starts and waits. The cancel
 * and drop tests hold the request themselves, because they have to act while it is still under
 * way.
 */
#include "platform/io/web_fetch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <thread>

#include "support/loopback_server.h"
#include "platform/io/http_get.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kSecret = "text that must never leave the disk through a redirect";

void writeFile(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string fileUrl(const fs::path& file) { return "file://" + file.string(); }

// Blocks until the request has finished, so callers can read its results without polling.
std::shared_ptr<WebRequest> fetched(std::string url, FetchOptions options = {}) {
  auto request = WebFetch::start(std::move(url), options);
  request->wait();
  return request;
}

// Polls with a generous bound, so a fault fails the test instead of hanging it.
bool eventually(const std::function<bool()>& condition) {
  // The steady clock keeps the bound right even if the system time is changed during the run.
  const auto giveUp = std::chrono::steady_clock::now() + 60s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

class WebFetchTest : public ::testing::Test {
 protected:
  WebFetchTest()
      : secret_(dir_ / "secret.txt"),
        server_({
            {"/hello", test::httpAnswer(200, "OK", "hello from loopback")},
            {"/missing", test::httpAnswer(404, "Not Found", "no such page")},
            {"/moved", test::httpAnswer(302, "Found", "", "Location: /hello\r\n")},
            {"/to-file", test::httpAnswer(302, "Found", "", "Location: " + fileUrl(secret_) + "\r\n")},
            {"/big", test::httpAnswer(200, "OK", std::string(4096, 'x'))},
            // No length announced: only counting the arriving bytes can stop it.
            {"/big-unannounced", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(4096, 'y')},
            {"/hang", ""},
        }) {
    // The secret has to exist on disk: a redirect to a missing file would fail anyway and prove
    // nothing.
    writeFile(secret_, kSecret);
  }

  // Members are built in this order whatever the initialiser list says. The server's "/to-file"
  // answer uses secret_, and secret_ uses dir_, so moving one of them up would read a member that
  // is not built yet.
  test::TempDir dir_;
  fs::path secret_;
  test::LoopbackServer server_;
};

TEST_F(WebFetchTest, FileAddressGivesTheFileBytesAndText) {
  // The explicit length carries the string past the embedded zero byte, where a plain C string
  // would end. 19 is the 18 written bytes plus the literal's closing zero.
  const std::string content("binary\0\xff\x01 and text", 19);
  writeFile(dir_ / "data.bin", content);

  auto request = fetched(fileUrl(dir_ / "data.bin"));

  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "");
  // A file has no HTTP status, so 0 goes with success here; error() is what tells the outcome.
  EXPECT_EQ(request->status(), 0);
  EXPECT_EQ(request->bytes(), std::vector<std::uint8_t>(content.begin(), content.end()));
  EXPECT_EQ(request->text(), content);
}

// The default data folder is ".../Bloc Games/Bloc": plain paths with spaces must be fetched.
TEST_F(WebFetchTest, FileAddressesOfPathsWithSpacesAndReservedCharacters) {
  struct Case {
    fs::path folder;
    std::string name;
    bool plainWorks;  // "file://" + the path as it stands
  };
  // In "50% done" the percent sign is not followed by two hex digits, so it is no escape and the
  // plain address still finds the folder.
  const Case cases[] = {
      {"Bloc Games/Bloc/List/0", "7.jpg", true},
      {"50% done", "\xc3\xa9t\xc3\xa9 {1}.jpg", true},
      {"odd#folder", "what?.jpg", false},  // '#' and '?' end a path unless escaped
      {"escaped%41", "a.jpg", false},      // "%41" reads as "A" in an address
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder.string() + "/" + c.name);
    const fs::path file = dir_ / c.folder / c.name;
    fs::create_directories(file.parent_path());
    writeFile(file, "picture bytes");
    auto escaped = fetched(WebFetch::fileAddress(file));
    EXPECT_EQ(escaped->error(), "");
    EXPECT_EQ(escaped->text(), "picture bytes");
    auto plain = fetched(fileUrl(file));
    // Checks both directions: an address cut short at '#' or '?' must fail, not just a good one
    // succeed.
    EXPECT_EQ(plain->error().empty(), c.plainWorks) << plain->error();
    if (c.plainWorks) {
      EXPECT_EQ(plain->text(), "picture bytes");
    }
  }
}

TEST_F(WebFetchTest, MissingFileFinishesWithAnError) {
  auto request = fetched(fileUrl(dir_ / "nothing-here.png"));
  EXPECT_NE(request->error(), "");
  EXPECT_TRUE(request->bytes().empty());
}

TEST_F(WebFetchTest, RefusesOtherSchemesAndNonAddresses) {
  // A refused address still yields a request that finishes, since fetched() waits on it before the
  // error is read.
  for (std::string url : {"ftp://127.0.0.1/file", "gopher://127.0.0.1/", "not an address", ""}) {
    SCOPED_TRACE(url);
    EXPECT_NE(fetched(url)->error(), "");
  }
}

TEST_F(WebFetchTest, HttpAnswersByPath) {
  struct Case {
    std::string path;
    long status;
    bool ok;
    std::string text;
  };
  // A 404 keeps its status and body next to the error text "HTTP 404". A followed redirect reports
  // the final 200, not the 302 on the way.
  const Case cases[] = {
      {"/hello", 200, true, "hello from loopback"},
      {"/missing", 404, false, "no such page"},
      {"/moved", 200, true, "hello from loopback"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto request = fetched(server_.url(c.path));
    EXPECT_EQ(request->status(), c.status);
    EXPECT_EQ(request->error(), c.ok ? "" : "HTTP " + std::to_string(c.status));
    EXPECT_EQ(request->text(), c.text);
  }
}

TEST_F(WebFetchTest, RedirectToALocalFileIsRefused) {
  auto request = fetched(server_.url("/to-file"));
  EXPECT_NE(request->error(), "");
  // An error alone would not show that the file stayed unread, so the body is searched for the
  // secret too.
  EXPECT_EQ(request->text().find(kSecret), std::string::npos);
}

TEST_F(WebFetchTest, SizeCapStopsLargerAnswers) {
  writeFile(dir_ / "big.bin", std::string(4096, 'z'));
  struct Case {
    std::string url;
    std::size_t maxBytes;
    bool ok;
  };
  // The cap is inclusive: 4096 bytes pass a limit of 4096 and fail one of 4095.
  const Case cases[] = {
      {fileUrl(dir_ / "big.bin"), 4096, true},
      {fileUrl(dir_ / "big.bin"), 1024, false},
      {server_.url("/big"), 4096, true},
      {server_.url("/big"), 4095, false},
      {server_.url("/big-unannounced"), 4096, true},
      {server_.url("/big-unannounced"), 1024, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url + " limit " + std::to_string(c.maxBytes));
    FetchOptions options;
    options.maxBytes = c.maxBytes;
    auto request = fetched(c.url, options);
    if (c.ok) {
      EXPECT_EQ(request->error(), "");
      EXPECT_EQ(request->bytes().size(), 4096u);
    } else {
      // The message must name the limit, so a failure for another reason does not count, and the
      // bytes that came in before the stop are not handed out.
      EXPECT_NE(request->error().find("limit"), std::string::npos) << request->error();
      EXPECT_TRUE(request->bytes().empty());
    }
  }
}

TEST_F(WebFetchTest, SilentServerTimesOut) {
  FetchOptions options;
  // "/hang" takes the connection and sends nothing back, so this timeout is what ends the wait,
  // and the status stays 0.
  options.totalTimeout = 300ms;
  auto request = fetched(server_.url("/hang"), options);
  EXPECT_NE(request->error(), "");
  EXPECT_EQ(request->status(), 0);
}

TEST_F(WebFetchTest, CancelEndsAWaitingFetchWithAnError) {
  FetchOptions options;
  // Far longer than the test should take, so that the exact text "cancelled" comes from cancel()
  // and not from a timeout.
  options.totalTimeout = 120s;
  auto request = WebFetch::start(server_.url("/hang"), options);
  // Nothing waits for the connection first, so the cancel may land before or after the transfer
  // gets going; both must end the same way.
  request->cancel();
  request->wait();
  EXPECT_EQ(request->error(), "cancelled");
}

TEST_F(WebFetchTest, DroppingTheLastHandleAbandonsTheTransfer) {
  FetchOptions options;
  options.totalTimeout = 1h;
  auto request = WebFetch::start(server_.url("/hang"), options);
  // The drop has to hit a transfer in flight. Without this wait the handle could go before the
  // server saw a connection, and there would be none to count as abandoned.
  ASSERT_TRUE(eventually([&] { return server_.heldConnections() == 1; }));
  request.reset();
  // A worker that ignored the drop would hold the connection for the full hour.
  EXPECT_TRUE(eventually([&] { return server_.abandonedConnections() == 1; }));
}

TEST_F(WebFetchTest, HttpGetGivesStatusAndBody) {
  struct Case {
    std::string url;
    long status;
    std::string body;
    bool error;
  };
  // Unlike WebFetch, httpGet does not treat a 404 as an error: its error is set when no answer
  // came at all, here through a timeout or a closed port, and the status is then 0.
  const Case cases[] = {
      {server_.url("/hello"), 200, "hello from loopback", false},
      {server_.url("/missing"), 404, "no such page", false},
      {server_.url("/hang"), 0, "", true},
      {"http://127.0.0.1:" + std::to_string(test::closedPort()) + "/", 0, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const HttpResponse response = httpGet(c.url, 300ms);
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.body, c.body);
    EXPECT_EQ(response.error.empty(), !c.error) << response.error;
  }
}

}  // namespace
}  // namespace bloc
