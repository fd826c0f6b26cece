/*
 * Keeps the subscribers in an immutable list behind an atomic pointer. Every change copies the
 * list, edits the copy and swaps it in, while raise() walks the snapshot it took at its start. The
 * pointer is never null, since even clear() stores an empty list, so readers dereference it
 * unchecked.
 */
#include "ads/video_watched_event.h"

#include <algorithm>

#include "platform/core/component.h"

namespace bloc {

VideoWatchedEvent::Id VideoWatchedEvent::add(Subscriber subscriber) {
  subscriber.id = next_++;
  const Id id = subscriber.id;
  std::shared_ptr<const List> seen = list_.load();
  while (true) {
    auto next = std::make_shared<List>(*seen);
    next->push_back(subscriber);
    // A failed swap loads the current list into `seen`, and the next round copies that one, so
    // another thread's change is kept.
    if (list_.compare_exchange_weak(seen, std::move(next))) return id;
  }
}

VideoWatchedEvent::Id VideoWatchedEvent::subscribe(VideoWatched callback) {
  // The 0 is a placeholder that add() replaces; real ids start at 1.
  return add({0, false, {}, std::move(callback)});
}

VideoWatchedEvent::Id VideoWatchedEvent::subscribe(const Component& owner, VideoWatched callback) {
  return add({0, true, owner.lifetime().watch(), std::move(callback)});
}

void VideoWatchedEvent::unsubscribe(Id id) {
  std::shared_ptr<const List> seen = list_.load();
  while (true) {
    auto next = std::make_shared<List>(*seen);
    std::erase_if(*next, [id](const Subscriber& s) { return s.id == id; });
    if (list_.compare_exchange_weak(seen, std::move(next))) return;
  }
}

void VideoWatchedEvent::clear() { list_.store(std::make_shared<const List>()); }

std::size_t VideoWatchedEvent::subscriberCount() const { return list_.load()->size(); }

bool VideoWatchedEvent::subscribed(Id id) const {
  const auto list = list_.load();
  return std::any_of(list->begin(), list->end(), [id](const Subscriber& s) { return s.id == id; });
}

void VideoWatchedEvent::raise(bool status) {
  const std::shared_ptr<const List> snapshot = list_.load();
  for (const Subscriber& subscriber : *snapshot) {
    // An unowned subscriber's empty weak_ptr also reports expired, so `owned` must be tested
    // first.
    if (subscriber.owned && subscriber.owner.expired()) {
      unsubscribe(subscriber.id);
      continue;
    }
    // One subscriber may unsubscribe another during this raise.
    if (!subscribed(subscriber.id)) continue;
    subscriber.callback(status);
  }
}

}  // namespace bloc
