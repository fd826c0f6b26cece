/*
 * Hands calls from any thread to the one that runs them, through a vector guarded by a mutex that
 * is never held while a call runs.
 */
#include "platform/core/main_thread_queue.h"

#include <exception>
#include <string>

#include "platform/core/log.h"

namespace bloc {

void MainThreadQueue::post(Call call) {
  if (!call) return;
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

bool MainThreadQueue::post(const std::weak_ptr<MainThreadQueue>& queue, Call call) {
  std::shared_ptr<MainThreadQueue> live = queue.lock();
  if (!live) return false;
  live->post(std::move(call));
  return true;
}

std::size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return calls_.size();
}

void MainThreadQueue::runPending() {
  std::vector<Call> due;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole batch lets a call post again without deadlock; its post lands in the
    // emptied `calls_`.
    due.swap(calls_);
  }
  for (Call& call : due) {
    // One failing call must not cost the others their turn.
    try {
      call();
    } catch (const std::exception& e) {
      Log::error(std::string("A call posted to the main thread failed: ") + e.what());
    }
  }
}

void MainThreadQueue::clear() {
  // Declared before the lock, so the dropped calls are destroyed after the mutex is released.
  std::vector<Call> dropped;
  std::lock_guard lock(mutex_);
  dropped.swap(calls_);
}

}  // namespace bloc
