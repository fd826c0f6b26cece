#pragma once
// The process-wide outcome of a rewarded ad: subscribers are called with true when the reward
// is earned and false when the video closes. It is raised on the main thread only, so a
// subscriber may touch its screen.
//
// The subscriber list is replaced as a whole in one atomic step, so subscribing and
// unsubscribing are safe from any thread and from inside a call. A subscription tied to a
// component ends when that component is destroyed: a closed screen is never called.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace bloc {

class Component;

using VideoWatched = std::function<void(bool status)>;

class VideoWatchedEvent {
 public:
  using Id = std::uint64_t;

  Id subscribe(VideoWatched callback);
  Id subscribe(const Component& owner, VideoWatched callback);
  void unsubscribe(Id id);
  void clear();
  std::size_t subscriberCount() const;

  // Calls each live subscriber, in the order they subscribed, with `status`.
  void raise(bool status);

 private:
  struct Subscriber {
    Id id;
    bool owned;
    std::weak_ptr<const void> owner;
    VideoWatched callback;
  };
  using List = std::vector<Subscriber>;

  Id add(Subscriber subscriber);
  bool subscribed(Id id) const;

  std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
  std::atomic<Id> next_{1};
};

}  // namespace bloc
