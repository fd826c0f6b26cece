/*
 * Advances coroutines and delayed calls by method name, both owned by components. start runs a
 * routine to its first wait; later resumeDue and resumeEndOfFrame pick the routines whose wait is
 * over and hand them to step, which notes the frame and time the next wait counts from. Delayed
 * calls have their own list, worked off at the end of resumeDue. Entries are flagged first and
 * erased later, because a routine or method may start, stop or cancel others while a list is being
 * walked.
 */
#include "platform/core/scheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time_reached.h"

namespace bloc {
// Ids count up from 1, so 0 means nothing was started. The routine may already have ended by the
// time its id is returned.
Scheduler::RoutineId Scheduler::start(Component& owner, Routine routine) {
  if (!routine.valid() || owner.destroyed()) return 0;
  auto running = std::make_unique<Running>();
  running->id = nextId_++;
  running->owner = &owner;
  running->ownerKey = &owner;
  running->routine = std::move(routine);
  const RoutineId id = running->id;
  // Refers to the heap object rather than the vector slot, so it survives a reallocation of
  // running_ when the routine starts others.
  Running& added = *running;
  running_.push_back(std::move(running));
  step(added);
  return id;
}

bool Scheduler::step(Running& running) {
  auto handle = running.routine.handle();
  // Keeps removeEnded from destroying the coroutine while it executes, for instance when it stops
  // itself outside a frame.
  running.busy = true;
  handle.promise().wait = {};
  handle.resume();
  running.busy = false;
  if (handle.done()) {
    if (auto failure = handle.promise().failure) {
      try {
        std::rethrow_exception(failure);
      } catch (const std::exception& e) {
        Log::error(std::string("A routine stopped with an error: ") + e.what());
      } catch (...) {
        Log::error("A routine stopped with an unknown error");
      }
    }
    running.stopped = true;
    return false;
  }
  const Wait& wait = handle.promise().wait;
  // Taken after the resume, so a wait counts from the suspension: 0.5 s requested at time 2.0
  // gives resumeAt 2.5.
  running.suspendedFrame = engine_.frameCount();
  running.resumeAt = wait.kind == Wait::Kind::Seconds ? engine_.preciseTime() + wait.seconds : 0;
  return true;
}

// Demanding a later frame than the suspension's limits a routine to one step per frame here, even
// for a wait of zero seconds.
bool Scheduler::isDue(const Running& running) const {
  const Wait& wait = running.routine.handle().promise().wait;
  switch (wait.kind) {
    case Wait::Kind::None:
    case Wait::Kind::NextFrame:
      return engine_.frameCount() > running.suspendedFrame;
    case Wait::Kind::Seconds:
      return engine_.frameCount() > running.suspendedFrame &&
             timeReached(engine_.preciseTime(), running.resumeAt);
    case Wait::Kind::Condition:
      return engine_.frameCount() > running.suspendedFrame && (!wait.condition || wait.condition());
    case Wait::Kind::EndOfFrame:
      return false;
  }
  return false;
}

void Scheduler::resumeDue() {
  // Routines started during this pass already ran to their first wait.
  const std::size_t count = running_.size();
  // Walks by index because step may append to running_. Indices hold since stop and stopAll erase
  // nothing while the engine is in a frame.
  for (std::size_t i = 0; i < count; ++i) {
    Running& r = *running_[i];
    if (r.stopped) continue;
    if (!r.owner) {
      r.stopped = true;
      continue;
    }
    // Inactive objects keep their routines but do not advance them.
    if (!r.owner->object().activeInHierarchy()) continue;
    if (isDue(r)) step(r);
  }
  // Deferred calls follow the routines, so a call without delay that a routine schedules in this
  // pass can still run in it.
  removeEnded();
  runDueCalls();
}

void Scheduler::resumeEndOfFrame() {
  const std::size_t count = running_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Running& r = *running_[i];
    if (r.stopped || !r.owner) continue;
    if (r.routine.handle().promise().wait.kind == Wait::Kind::EndOfFrame) step(r);
  }
  removeEnded();
}

void Scheduler::removeEnded() {
  std::erase_if(running_,
                [](const std::unique_ptr<Running>& r) { return !r->busy && (r->stopped || !r->owner); });
}

// Both id and owner must match, so a component cannot stop another's routine.
void Scheduler::stop(const Component& owner, RoutineId id) {
  for (auto& r : running_) {
    if (r->id == id && r->ownerKey == &owner) r->stopped = true;
  }
  if (!engine_.inFrame()) removeEnded();
}

void Scheduler::stopAll(const Component& owner) {
  for (auto& r : running_) {
    if (r->ownerKey == &owner) r->stopped = true;
  }
  if (!engine_.inFrame()) removeEnded();
}

std::size_t Scheduler::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(running_.begin(), running_.end(), [](const auto& r) { return !r->stopped && r->owner; }));
}

void Scheduler::invoke(Component& owner, std::string method, double delaySeconds) {
  deferred_.push_back({Ref<Component>(&owner), &owner, std::move(method),
                       engine_.preciseTime() + std::max(0.0, delaySeconds), nextOrder_++});
}

void Scheduler::cancelInvoke(const Component& owner, std::string_view method) {
  for (auto& d : deferred_) {
    if (d.ownerKey == &owner && (method.empty() || d.method == method)) d.cancelled = true;
  }
}

bool Scheduler::isInvoking(const Component& owner, std::string_view method) const {
  return std::any_of(deferred_.begin(), deferred_.end(), [&](const Deferred& d) {
    return !d.cancelled && d.owner && d.ownerKey == &owner && (method.empty() || d.method == method);
  });
}

// Gathers due times and order numbers instead of pointers, since a called method may grow
// deferred_. Sorting the pairs breaks ties by order of invoke: (1.0, 7), (0.5, 9), (1.0, 3) run as
// 9, 3, 7.
void Scheduler::runDueCalls() {
  const double now = engine_.preciseTime();
  std::vector<std::pair<double, std::uint64_t>> due;
  for (const auto& d : deferred_) {
    if (!d.cancelled && d.owner && timeReached(now, d.due)) due.emplace_back(d.due, d.order);
  }
  std::sort(due.begin(), due.end());
  for (const auto& entry : due) {
    // An earlier call of this pass may have cancelled this one or destroyed its owner; calls
    // added during the pass wait for the next frame.
    const std::uint64_t order = entry.second;
    auto it = std::find_if(deferred_.begin(), deferred_.end(),
                           [order](const Deferred& d) { return d.order == order; });
    if (it == deferred_.end() || it->cancelled || !it->owner) continue;
    // Marked before the call, so a method that invokes itself again adds a fresh entry and
    // isInvoking no longer counts this one.
    it->cancelled = true;
    Component* owner = it->owner.get();
    // Copied because the call may reallocate deferred_ and leave the iterator dangling.
    const std::string method = it->method;
    owner->call(method);
  }
  std::erase_if(deferred_, [](const Deferred& d) { return d.cancelled || !d.owner; });
}

}  // namespace bloc
