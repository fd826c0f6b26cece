/*
 * Checks the queue through which other threads hand calls to the thread that runs the engine.
 * Calls are posted from a thread or from the test itself, and frame() then runs them at a fixed
 * place between the input stage and the overlay stage. The queue belongs to its engine, and a weak
 * handle lets a poster outlive both.
 */
#include "platform/core/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "support/recorder.h"

namespace bloc {
namespace {

using Journal = std::vector<std::string>;

TEST(MainThreadQueue, PostedCallsRunAfterInputBeforeAnyComponentOfTheNextFrame) {
  Journal journal;
  Engine engine;
  engine.setInputStage([&] { journal.push_back("input"); });
  engine.setOverlayStage([&] { journal.push_back("overlay"); });
  engine.createObject("a").addComponent<test::Recorder>(&journal, "a");
  engine.frame(0.02);
  journal.clear();
  // Joining here means that both calls are queued before the journal is checked. It is still
  // empty, so posting alone runs nothing.
  std::thread([&engine, &journal] {
    engine.mainThread().post([&journal] { journal.push_back("posted 1"); });
    engine.mainThread().post([&journal] { journal.push_back("posted 2"); });
  }).join();
  EXPECT_EQ(journal, Journal{});
  engine.frame(0.02);
  EXPECT_EQ(journal, (Journal{"input", "posted 1", "posted 2", "overlay", "a.update", "a.lateUpdate"}));
}

TEST(MainThreadQueue, ACallPostedWhileRunningWaitsForTheNextFrame) {
  Engine engine;
  int runs = 0;
  // The function is named so that it can post itself again. If a frame emptied the queue until
  // nothing was left, it would never end.
  std::function<void()> again = [&] {
    ++runs;
    engine.mainThread().post(again);
  };
  engine.mainThread().post(again);
  engine.frame(0.02);
  EXPECT_EQ(runs, 1);
  engine.frame(0.02);
  EXPECT_EQ(runs, 2);
  // The second run has posted a third; clearing drops it, so the count stays at 2.
  engine.mainThread().clear();
  engine.frame(0.02);
  EXPECT_EQ(runs, 2);
}

TEST(MainThreadQueue, AFailingCallIsLoggedAndTheOthersStillRun) {
  Log::clear();
  Engine engine;
  bool after = false;
  engine.mainThread().post([] { throw std::runtime_error("gone"); });
  engine.mainThread().post([&] { after = true; });
  engine.frame(0.02);
  EXPECT_TRUE(after);
  EXPECT_TRUE(Log::contains("A call posted to the main thread failed: gone", LogLevel::Error));
}

TEST(MainThreadQueue, PostingAfterTheEngineEndedIsDropped) {
  std::weak_ptr<MainThreadQueue> handle;
  {
    Engine engine;
    // A weak handle does not keep the queue alive, so post() can tell that the engine has ended
    // and return false.
    handle = engine.mainThreadQueue();
    EXPECT_TRUE(MainThreadQueue::post(handle, [] {}));
  }
  EXPECT_FALSE(MainThreadQueue::post(handle, [] { ADD_FAILURE() << "ran without an engine"; }));
}

TEST(MainThreadQueue, ManyThreadsPostAtOnceAndEveryCallRunsOnce) {
  Engine engine;
  std::atomic<int> ran{0};
  // A plain int is enough, since the calls are expected to run one by one on the main thread; the
  // atomic count beside it tells whether any call was lost or ran twice.
  int onMain = 0;
  const auto mainId = std::this_thread::get_id();
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        MainThreadQueue::post(engine.mainThreadQueue(), [&] {
          ++ran;
          onMain += std::this_thread::get_id() == mainId;
        });
      }
    });
  }
  // Frames run while the threads are still posting.
  for (int frame = 0; frame < 50; ++frame) engine.frame(0.02);
  for (auto& thread : threads) thread.join();
  // Threads may post after the last frame of the loop. Once they are joined, one more frame runs
  // what is left, and the total is 8 * 500 = 4000.
  engine.frame(0.02);
  EXPECT_EQ(ran, 4000);
  EXPECT_EQ(onMain, 4000);
}

}  // namespace
}  // namespace bloc
