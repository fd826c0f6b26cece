#pragma once
// A list of listeners that a widget calls when something happens to it (a click, a new value).
// Listeners run in the order they were added; one that throws is logged and the others still
// run. A listener added or removed while the event runs takes effect from the next time.

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace bloc {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::uint64_t;

  ListenerId addListener(Listener listener) {
    listeners_.emplace_back(next_, std::move(listener));
    return next_++;
  }
  void removeListener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }
  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void invoke(Args... args) const {
    const auto snapshot = listeners_;
    for (const auto& [id, listener] : snapshot) {
      try {
        listener(args...);
      } catch (const std::exception& e) {
        Log::error(std::string("A UI listener failed: ") + e.what());
      }
    }
  }

 private:
  std::vector<std::pair<ListenerId, Listener>> listeners_;
  ListenerId next_ = 1;
};

}  // namespace bloc
