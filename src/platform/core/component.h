#pragma once
// Behaviour attached to a scene object. The engine calls its steps: `awake` once when it first
// becomes live and active, `start` before its first frame, `update` and `lateUpdate` every frame,
// `onEnable` / `onDisable` as it becomes active and enabled or stops being so, `onDestroy` at the
// end. Steps of inactive objects and disabled components do not run.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/method_table.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace bloc {

class Engine;
class SceneObject;
class Transform;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  // Copies carry the settings of derived classes; engine bookkeeping starts afresh.
  Component(const Component& other) : enabled_(other.enabled_), cloner_(other.cloner_) {}
  Component& operator=(const Component&) = delete;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;
  const Lifetime& lifetime() const { return lifetime_; }
  bool destroyed() const { return !lifetime_.alive(); }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* getComponent() const;

  // Named methods: the table a component class offers to tweens, deferred calls and messages.
  virtual const MethodTable& methods() const { return MethodTable::empty(); }
  bool hasMethod(std::string_view name) const { return methods().find(name) != nullptr; }
  // Calls a method by name; a routine method is started. False if there is no such method or
  // the argument does not fit it (both are logged).
  bool call(std::string_view method, const std::any& arg = {});

  // Routines run until they finish, are stopped, or this component is destroyed.
  using RoutineId = std::uint64_t;
  RoutineId startRoutine(Routine routine);
  RoutineId startRoutine(std::string_view method, const std::any& arg = {});
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Deferred calls of a method by name.
  void invoke(std::string_view method, float delaySeconds);
  void cancelInvoke(std::string_view method);
  void cancelInvoke();
  bool isInvoking(std::string_view method) const;

 protected:
  virtual void awake() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // The app went to the background (true) or came back (false); the app is closing.
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onApplicationQuit() {}

 private:
  friend class SceneObject;
  friend class Engine;

  // Brings onEnable/onDisable in line with whether the component is now active and enabled.
  void refreshState();

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;
  std::size_t liveSlot_ = SIZE_MAX;
  std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
  Lifetime lifetime_;
};

}  // namespace bloc
