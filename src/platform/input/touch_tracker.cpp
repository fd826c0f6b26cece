#include "platform/input/touch_tracker.h"

#include <algorithm>

namespace bloc {

void TouchTracker::beginFrame() {
  std::erase_if(records_, [](const Record& r) { return isFinished(r.touch.phase); });
  for (Record& r : records_) {
    r.lastFramePosition = r.touch.position;
    r.beganThisFrame = false;
  }

  // Once one op of a finger waits, the rest of that finger's ops wait behind it, in order.
  std::vector<Op> waiting;
  std::vector<PointerKey> held;
  for (const Op& op : pending_) {
    if (std::find(held.begin(), held.end(), op.key) != held.end() || !apply(op)) {
      held.push_back(op.key);
      waiting.push_back(op);
    }
  }
  pending_ = std::move(waiting);

  touches_.clear();
  for (Record& r : records_) {
    Touch& t = r.touch;
    if (r.beganThisFrame) {
      t.phase = TouchPhase::Began;
      t.deltaPosition = glm::vec2(0.0f);
    } else {
      t.deltaPosition = t.position - r.lastFramePosition;
      if (!isFinished(t.phase)) {
        t.phase = t.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
      }
    }
    touches_.push_back(t);
  }
}

bool TouchTracker::apply(const Op& op) {
  Record* r = find(op.key);
  switch (op.kind) {
    case Op::Down:
      if (!r) {
        Record fresh{op.key, Touch{freeFingerId(), op.position, glm::vec2(0.0f), TouchPhase::Began}};
        fresh.beganThisFrame = true;
        records_.push_back(fresh);
        return true;
      }
      // A finger that lifted this frame comes back down in the next one.
      if (isFinished(r->touch.phase)) return false;
      // A second down without an up in between: the up was lost, so this is a move.
      r->touch.position = op.position;
      return true;
    case Op::Move:
      if (r && !isFinished(r->touch.phase)) r->touch.position = op.position;
      return true;
    case Op::Up:
    case Op::Cancel:
      if (!r || isFinished(r->touch.phase)) return true;
      if (r->beganThisFrame) return false;
      r->touch.position = op.position;
      r->touch.phase = op.kind == Op::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
  }
  return true;
}

TouchTracker::Record* TouchTracker::find(PointerKey key) {
  auto it = std::find_if(records_.begin(), records_.end(), [&](const Record& r) { return r.key == key; });
  return it == records_.end() ? nullptr : &*it;
}

int32_t TouchTracker::freeFingerId() const {
  for (int32_t id = 0;; ++id) {
    bool taken = std::any_of(records_.begin(), records_.end(),
                             [&](const Record& r) { return r.touch.fingerId == id; });
    if (!taken) return id;
  }
}

void TouchTracker::clear() {
  pending_.clear();
  records_.clear();
  touches_.clear();
}

}  // namespace bloc
