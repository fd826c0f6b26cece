#pragma once
// Calls posted from any thread (an ad network's worker, a library callback) to run on the
// engine's main thread, at a fixed step of the next frame: right after that frame's input.
// Scene objects are main-thread only, so anything another thread learns that changes game
// state arrives through here.
//
// Posters keep a weak handle (Engine::mainThreadQueue()); a call posted after its engine ended
// is dropped, as there is no scene left for it to touch.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace bloc {

class MainThreadQueue {
 public:
  using Call = std::function<void()>;

  // Any thread.
  void post(Call call);
  // Posts through a handle that may have outlived its engine; false when it had.
  static bool post(const std::weak_ptr<MainThreadQueue>& queue, Call call);
  std::size_t pending() const;

  // Main thread: runs, in posting order, what was posted before this call. What those calls
  // post waits for the next run, so one frame can never loop forever on its own posts.
  void runPending();
  // Drops everything pending (scene tear-down in tests).
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
};

}  // namespace bloc
