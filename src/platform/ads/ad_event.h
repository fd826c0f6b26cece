#pragma once
// An event of an ad object: handlers taking the sender and the event's arguments, raised from
// the ad network's worker thread.
//
// Adding and removing are safe from any thread. Removing waits for a raise in progress on
// another thread to finish, so once remove() returns that handler is never called again; a
// handler may add or remove handlers of its own event while it runs.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace bloc {

struct AdEventArgs {};

struct AdFailedToLoadEventArgs {
  std::string message;
};

struct Reward {
  std::string type;
  double amount = 0.0;
};

template <class Args>
class AdEvent {
 public:
  using Handler = std::function<void(void* sender, const Args& args)>;
  using Id = std::uint64_t;

  Id add(Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_.emplace_back(next_, std::move(handler));
    return next_++;
  }
  void remove(Id id) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
  }
  void clear() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
  }
  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
  }

  // In the order the handlers were added.
  void raise(void* sender, const Args& args) const {
    std::lock_guard lock(mutex_);
    const auto snapshot = handlers_;
    for (const auto& entry : snapshot) entry.second(sender, args);
  }

 private:
  mutable std::recursive_mutex mutex_;
  std::vector<std::pair<Id, Handler>> handlers_;
  Id next_ = 1;
};

}  // namespace bloc
