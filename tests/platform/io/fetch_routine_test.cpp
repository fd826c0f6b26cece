/*
 * Checks that a routine waiting for a fetch goes on in a later frame, once the fetch is done, and
 * can then read its text. The test turns the engine's frames by hand, and the fetch reads a local
 * file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/core/engine.h"
#include "platform/io/web_fetch.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

struct Downloader : Component {
  std::string text;
  // -1 means not resumed yet; the test's loop waits for it to change.
  int64_t doneFrame = -1;
  // The address is taken by value, so the routine owns it across its suspension.
  Routine fetch(std::string url) {
    auto request = WebFetch::start(std::move(url));
    co_await waitDone(request);
    text = request->text();
    doneFrame = engine().frameCount();
  }
};

TEST(FetchRoutine, ARoutineResumesOnceItsFetchIsDone) {
  test::TempDir dir;
  std::ofstream(dir / "level.json") << "{\"pos\":\"0,0,0\"}";
  Engine engine;
  auto& downloader = engine.createObject("d").addComponent<Downloader>();
  downloader.startRoutine(downloader.fetch("file://" + (dir / "level.json").string()));
  // The fetch runs on its own thread: give it real time, however busy the machine is.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (downloader.doneFrame < 0 && std::chrono::steady_clock::now() < deadline) {
    engine.frame(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(downloader.text, "{\"pos\":\"0,0,0\"}");
  EXPECT_GT(downloader.doneFrame, 0) << "never resumed inside the first frame";
}

}  // namespace
}  // namespace bloc
