/*
 * Takes scene objects and their components from creation to destruction, and passes messages and
 * app events to them. A new component gets a slot in live_, wakes at once or when the outermost
 * BuildScope closes, and then waits in pendingStart_ for the frame loop. Destruction runs the
 * ending steps, ends the lifetimes and moves ownership to the dead lists, which are emptied at
 * once outside a frame and at its end otherwise. Slots in live_ are set to null rather than
 * removed, so walks by index stay valid until compactLive().
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/log.h"

namespace bloc {
namespace {

Engine* currentEngine = nullptr;

}  // namespace

void Engine::endBuild() {
  // Only the outermost scope wakes anything: with two open, the first to close takes the depth
  // from 2 to 1 and returns.
  if (--buildDepth_ > 0) return;
  // Awake may build more objects; those join the end of this same pass.
  for (std::size_t i = 0; i < pendingWake_.size(); ++i) {
    Component* c = pendingWake_[i].get();
    // An awake that opens its own scope closes it at depth 0, so that inner call walks the list
    // from the front and clears it. The awoken_ test keeps the inner walk from waking a component
    // twice, and the outer loop then ends because it reads the size again.
    if (c && !c->awoken_ && c->object().activeInHierarchy()) wake(*c);
  }
  pendingWake_.clear();
}

Engine::Engine() {
  if (currentEngine) Log::error("A second engine was created; the newest one is now current");
  currentEngine = this;
}

Engine::~Engine() {
  // Components see their usual ending; the scene and everything kept across scenes go.
  for (SceneObject* root : roots()) destroyNow(*root);
  sceneTemplates_.clear();
  deadObjects_.clear();
  deadComponents_.clear();
  // Reset last, so that onDisable and onDestroy can still reach this engine through current().
  if (currentEngine == this) currentEngine = nullptr;
}

// Needs an engine to exist; callers that cannot be sure ask exists() first.
Engine& Engine::current() { return *currentEngine; }

bool Engine::exists() { return currentEngine != nullptr; }

// ---- objects ----

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
  if (parent) return parent->createChild(std::move(name));
  roots_.push_back(std::unique_ptr<SceneObject>(new SceneObject(std::move(name), this)));
  return *roots_.back();
}

SceneObject& Engine::createTemplate(std::string name) {
  sceneTemplates_.push_back(SceneObject::makeTemplate(std::move(name)));
  return *sceneTemplates_.back();
}

void Engine::registerLive(Component& component) {
  // The slot lets tearDown() clear the entry without a search; compactLive() must keep it correct.
  component.liveSlot_ = live_.size();
  live_.push_back(&component);
  if (buildDepth_ > 0) {
    pendingWake_.emplace_back(&component);
  } else {
    component.refreshState();
  }
}

void Engine::wake(Component& component) {
  // Set before awake runs, so that a setEnabled() inside awake does not lead refreshState() to
  // wake the component again.
  component.awoken_ = true;
  runStep(component, &Component::awake, "awake");
  if (component.destroyed()) return;
  // Disabled components are queued too; runStarts() holds them back until they are active and
  // enabled.
  pendingStart_.emplace_back(&component);
  component.refreshState();
}

// A step that throws still counts as done: awoken_, started_ and enabledNotified_ are set before
// the call, so it is not tried again.
void Engine::runStep(Component& component, void (Component::*step)(), const char* stepName) {
  try {
    (component.*step)();
  } catch (const std::exception& e) {
    Log::error(std::string(stepName) + " failed: " + e.what(), component.object_);
  } catch (...) {
    Log::error(std::string(stepName) + " failed with an unknown error", component.object_);
  }
}

SceneObject& Engine::instantiate(const SceneObject& original, SceneObject* parent, bool keepWorldPose) {
  // Declared first and so closed last: the copies wake once fully placed, but before the caller
  // gets the reference. A caller that must set fields before awake needs a scope of its own around
  // the call.
  BuildScope batch(*this);
  CloneContext clone;

  // Objects first, so that references between any two parts of the copy can be resolved.
  struct Pair {
    const SceneObject* from;
    SceneObject* to;
  };
  std::vector<Pair> pairs;
  std::function<std::unique_ptr<SceneObject>(const SceneObject&)> copyTree = [&](const SceneObject& from) {
    auto to = std::unique_ptr<SceneObject>(new SceneObject(from.name_, this));
    to->tag = from.tag;
    to->layer = from.layer;
    to->activeSelf_ = from.activeSelf_;
    to->transform_.setLocal(from.transform_.localPosition(), from.transform_.localRotation(),
                            from.transform_.localScale());
    clone.map(&from, to.get());
    // Parents are listed before their children, which also makes them register, and later wake, in
    // that order.
    pairs.push_back({&from, to.get()});
    for (const auto& child : from.children_) {
      auto copied = copyTree(*child);
      copied->parent_ = to.get();
      to->children_.push_back(std::move(copied));
    }
    return to;
  };
  std::unique_ptr<SceneObject> root = copyTree(original);

  for (const Pair& pair : pairs) {
    for (const auto& component : pair.from->components_) {
      if (component->destroyed()) continue;
      // cloner_ is null by default, so whatever adds a component must set it before the object can
      // be copied. The copy carries it on.
      std::unique_ptr<Component> copy = component->cloner_(*component);
      clone.map(component.get(), copy.get());
      pair.to->components_.push_back(std::move(copy));
    }
  }
  // Has to follow both passes, since a reference may point to a part that was copied later.
  clone.finish();

  SceneObject& placed = *root;
  const glm::mat4 originalWorld = original.transform_.localToWorld();
  root->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(std::move(root));
  if (keepWorldPose) {
    // Column 3 of the matrix is the world position. With no rotation or scale, an original at
    // local x 2 under a parent at x 1 is at world x 3; its copy as a root would sit at 2 without
    // this step. Scale stays the local one, so a scaled parent still changes the copy's size.
    placed.transform_.setPosition(glm::vec3(originalWorld[3]));
    placed.transform_.setRotation(original.transform_.rotation());
  }
  for (const Pair& pair : pairs) {
    for (const auto& component : pair.to->components_) {
      component->object_ = pair.to;
      // The open scope makes this only queue the component, so no game code can change components_
      // during the loop.
      registerLive(*component);
    }
  }
  return placed;
}

SceneObject* Engine::find(std::string_view name) const {
  std::function<SceneObject*(SceneObject&)> search = [&](SceneObject& o) -> SceneObject* {
    // An inactive object, or one queued for destruction, hides its whole subtree from the search.
    if (!o.activeSelf_ || o.pendingDestroy_) return nullptr;
    if (o.name_ == name) return &o;
    for (const auto& c : o.children_) {
      if (SceneObject* found = search(*c)) return found;
    }
    return nullptr;
  };
  for (const auto& root : roots_) {
    if (SceneObject* found = search(*root)) return found;
  }
  return nullptr;
}

// Gives a separate list, so callers can destroy roots while they walk it.
std::vector<SceneObject*> Engine::roots() const {
  std::vector<SceneObject*> list;
  for (const auto& r : roots_) list.push_back(r.get());
  return list;
}

void Engine::keepAcrossScenes(SceneObject& object) {
  if (object.parent()) {
    Log::error("Only a root object can be kept across scenes", &object);
    return;
  }
  object.keptAcrossScenes_ = true;
}

void Engine::destroy(SceneObject& object) {
  if (object.pendingDestroy_ || object.destroyed()) return;
  // Hides the object from find() at once and stops a second queuing, while the object itself lives
  // on until the queue is flushed.
  object.pendingDestroy_ = true;
  destroyObjects_.emplace_back(&object);
}

void Engine::destroy(Component& component) { destroyComponents_.emplace_back(&component); }

void Engine::tearDown(Component& component) {
  if (component.destroyed()) return;
  if (component.enabledNotified_) {
    component.enabledNotified_ = false;
    runStep(component, &Component::onDisable, "onDisable");
  }
  // A component that never woke gets no onDestroy. Its lifetime ends only after this step, so
  // destroyed() is still false inside it.
  if (component.awoken_) runStep(component, &Component::onDestroy, "onDestroy");
  component.lifetime_.end();
  // A component that was never registered has SIZE_MAX as its slot and fails the range test.
  if (component.liveSlot_ < live_.size() && live_[component.liveSlot_] == &component) {
    live_[component.liveSlot_] = nullptr;
    ++liveHoles_;
  }
}

void Engine::tearDown(SceneObject& object) {
  if (object.destroyed()) return;
  // Two walks, so that every onDisable in the tree runs before the first onDestroy, while all its
  // parts are still alive.
  object.forEachInTree([this](SceneObject& o) {
    // Walks by index because a step may add a component, which could invalidate iterators.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.enabledNotified_) {
        c.enabledNotified_ = false;
        runStep(c, &Component::onDisable, "onDisable");
      }
    }
  });
  object.forEachInTree([this](SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) tearDown(*o.components_[i]);
    o.lifetime_.end();
  });
}

void Engine::destroyNow(SceneObject& object) {
  if (object.destroyed()) return;
  if (!object.isLive()) {
    Log::error("Templates are destroyed with their owner, not one by one", &object);
    return;
  }
  tearDown(object);
  deadObjects_.push_back(object.release());
  // Inside a frame the memory stays until the frame ends; outside one, references to the object
  // are dangling on return.
  if (!inFrame_) deadObjects_.clear();
}

void Engine::destroyNow(Component& component) {
  if (component.destroyed()) return;
  tearDown(component);
  auto& list = component.object_->components_;
  // Searched only after the teardown, whose steps may have changed the list.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
  if (it != list.end()) {
    deadComponents_.push_back(std::move(*it));
    list.erase(it);
  }
  if (!inFrame_) deadComponents_.clear();
}

void Engine::flushDestroyQueue() {
  // Destroying may queue more; those go in the same pass.
  for (std::size_t i = 0; i < destroyComponents_.size(); ++i) {
    if (Component* c = destroyComponents_[i].get()) destroyNow(*c);
  }
  destroyComponents_.clear();
  for (std::size_t i = 0; i < destroyObjects_.size(); ++i) {
    if (SceneObject* o = destroyObjects_[i].get()) destroyNow(*o);
  }
  destroyObjects_.clear();
}

void Engine::compactLive() {
  if (liveHoles_ == 0) return;
  std::erase(live_, nullptr);
  // Turns [A, null, C] into [A, C] and moves C's slot from 2 to 1. With a stale slot, tearDown()
  // would miss C and leave its pointer in live_. Must not run during a walk, as entries shift.
  for (std::size_t i = 0; i < live_.size(); ++i) live_[i]->liveSlot_ = i;
  liveHoles_ = 0;
}

// ---- messages and lifecycle ----

bool Engine::sendMessage(std::string_view objectName, std::string_view method, const std::any& arg) {
  // find() skips inactive objects, so a message to one is logged and refused.
  SceneObject* target = find(objectName);
  if (!target) {
    Log::error("No live object \"" + std::string(objectName) + "\" for the message \"" + std::string(method) +
               "\"");
    return false;
  }
  return target->sendMessage(method, arg);
}

// Reaches only components that have started and are active and enabled, as forEachLive() skips the
// others.
void Engine::applicationPaused(bool paused) {
  forEachLive([paused](Component& c) { c.onApplicationPause(paused); });
}

void Engine::applicationQuitting() {
  forEachLive([](Component& c) { c.onApplicationQuit(); });
}

void Engine::forEachLive(const std::function<void(Component&)>& step) {
  // Components added during the walk have not started; they join on the next frame.
  const std::size_t count = live_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Read afresh each turn: an earlier step may have destroyed this component, leaving null, or
    // made live_ grow and move.
    Component* c = live_[i];
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    // Update and lateUpdate come already wrapped in runStep(); this catch serves the app events,
    // so one failing component does not keep them from the rest.
    try {
      step(*c);
    } catch (const std::exception& e) {
      Log::error(std::string("A component step failed: ") + e.what(), c->object_);
    }
  }
}

}  // namespace bloc
