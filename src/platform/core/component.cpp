/*
 * Keeps a component's onEnable and onDisable in step with its state, and runs its methods by name.
 * State changes pass through refreshState(), which compares what the component should be with what
 * it was last told. Named calls look up an invoker in methods(), run it and act on its outcome.
 * Routines and deferred calls go to the engine's scheduler, and only while the object is live.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bloc {

Transform& Component::transform() const { return object_->transform(); }

Engine& Component::engine() const { return object_->engine(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed() && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  refreshState();
}

// Repeated calls run nothing twice: disabling and re-enabling a component on an inactive object
// runs neither step, as enabledNotified_ stays false throughout.
void Component::refreshState() {
  if (destroyed() || !object_ || !object_->isLive()) return;
  if (!awoken_) {
    // Objects that were never active have not woken yet; they wake when first activated.
    if (object_->activeInHierarchy()) engine().wake(*this);
    // Nothing is lost by leaving here: wake() sets awoken_ and calls this method again, which runs
    // the first onEnable.
    return;
  }
  const bool shouldBeEnabled = isActiveAndEnabled();
  if (shouldBeEnabled && !enabledNotified_) {
    // Set before the step runs, so if onEnable calls setEnabled(false), the nested call finds true
    // here and runs onDisable at once.
    enabledNotified_ = true;
    engine().runStep(*this, &Component::onEnable, "onEnable");
  } else if (!shouldBeEnabled && enabledNotified_) {
    enabledNotified_ = false;
    engine().runStep(*this, &Component::onDisable, "onDisable");
  }
}

bool Component::call(std::string_view method, const std::any& arg) {
  const MethodTable::Invoker* invoker = methods().find(method);
  if (!invoker) {
    Log::error("\"" + std::string(method) + "\" is not a method that can be called by name", object_);
    return false;
  }
  MethodTable::Outcome outcome;
  try {
    outcome = (*invoker)(*this, arg);
  } catch (const std::exception& e) {
    Log::error("\"" + std::string(method) + "\" failed: " + e.what(), object_);
    return false;
  }
  if (!outcome.accepted) {
    Log::error("\"" + std::string(method) + "\" cannot take the argument it was given", object_);
    return false;
  }
  // The result is true even if startRoutine() gives 0, the id that means nothing was started.
  if (outcome.routine) startRoutine(std::move(*outcome.routine));
  return true;
}

Component::RoutineId Component::startRoutine(Routine routine) {
  if (destroyed() || !object_->isLive()) return 0;
  return engine().scheduler().start(*this, std::move(routine));
}

Component::RoutineId Component::startRoutine(std::string_view method, const std::any& arg) {
  const MethodTable::Invoker* invoker = methods().find(method);
  if (!invoker) {
    Log::error("\"" + std::string(method) + "\" is not a routine that can be started by name", object_);
    return 0;
  }
  MethodTable::Outcome outcome = (*invoker)(*this, arg);
  if (!outcome.accepted || !outcome.routine) {
    Log::error("\"" + std::string(method) + "\" did not give a routine to start", object_);
    return 0;
  }
  return startRoutine(std::move(*outcome.routine));
}

void Component::stopRoutine(RoutineId id) {
  if (object_ && object_->isLive()) engine().scheduler().stop(*this, id);
}

void Component::stopAllRoutines() {
  if (object_ && object_->isLive()) engine().scheduler().stopAll(*this);
}

void Component::invoke(std::string_view method, float delaySeconds) {
  if (destroyed() || !object_->isLive()) return;
  if (!hasMethod(method)) {
    Log::error("\"" + std::string(method) + "\" cannot be invoked: it is not a method called by name",
               object_);
    return;
  }
  // The name is copied because the caller's text may be gone before the delay is over.
  engine().scheduler().invoke(*this, std::string(method), delaySeconds);
}

void Component::cancelInvoke(std::string_view method) {
  // An empty name is ignored, since it would make the same scheduler request as cancelInvoke()
  // without a name.
  if (object_ && object_->isLive() && !method.empty()) engine().scheduler().cancelInvoke(*this, method);
}

void Component::cancelInvoke() {
  if (object_ && object_->isLive()) engine().scheduler().cancelInvoke(*this, {});
}

bool Component::isInvoking(std::string_view method) const {
  return object_ && object_->isLive() && engine().scheduler().isInvoking(*this, method);
}

}  // namespace bloc
