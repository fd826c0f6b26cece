#pragma once
// Runs routines and deferred calls of components on the engine's clock.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace bloc {

class Component;
class Engine;

class Scheduler {
 public:
  using RoutineId = std::uint64_t;

  explicit Scheduler(Engine& engine) : engine_(engine) {}
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the routine up to its first wait right away, as a call would.
  RoutineId start(Component& owner, Routine routine);
  void stop(const Component& owner, RoutineId id);
  void stopAll(const Component& owner);
  std::size_t runningCount() const;

  void invoke(Component& owner, std::string method, double delaySeconds);
  // An empty method name cancels every deferred call of the owner.
  void cancelInvoke(const Component& owner, std::string_view method);
  bool isInvoking(const Component& owner, std::string_view method) const;

  // Frame stages.
  void resumeDue();
  void resumeEndOfFrame();

 private:
  struct Running {
    RoutineId id;
    Ref<Component> owner;
    const Component* ownerKey;
    Routine routine;
    int64_t suspendedFrame = 0;
    double resumeAt = 0;
    bool stopped = false;
    bool busy = false;
  };
  struct Deferred {
    Ref<Component> owner;
    const Component* ownerKey;
    std::string method;
    double due;
    std::uint64_t order;
    bool cancelled = false;
  };

  // Resumes one routine and notes what it waits for next; false once it has ended.
  bool step(Running& running);
  bool isDue(const Running& running) const;
  void removeEnded();
  void runDueCalls();

  Engine& engine_;
  std::vector<std::unique_ptr<Running>> running_;
  std::vector<Deferred> deferred_;
  RoutineId nextId_ = 1;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace bloc
