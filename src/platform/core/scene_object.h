#pragma once
// A named node of the scene tree: transform, active flag, tag, layer, ordered children and the
// components that give it behaviour.
//
// Live objects belong to an engine and take part in frames. Templates are kept out of the live
// tree: their components never run until the template is copied into a scene.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace bloc {

class Engine;

class SceneObject {
 public:
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  // A template with no engine; `Engine::instantiate` makes live copies of it.
  static std::unique_ptr<SceneObject> makeTemplate(std::string name);

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  std::string tag = "Untagged";
  int32_t layer = 0;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  bool isLive() const { return engine_ != nullptr; }
  Engine& engine() const { return *engine_; }
  const Lifetime& lifetime() const { return lifetime_; }
  bool destroyed() const { return !lifetime_.alive(); }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Hierarchy. A null parent makes the object a root of its scene (templates stay templates).
  SceneObject* parent() const { return parent_; }
  void setParent(SceneObject* parent, bool keepWorldPose = true);
  SceneObject& createChild(std::string name);
  std::size_t childCount() const { return children_.size(); }
  SceneObject* child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
  }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling() { setSiblingIndex(static_cast<int>(siblingCount()) - 1); }
  // A direct child by name, or a path of names separated by "/"; inactive children count.
  SceneObject* findChild(std::string_view path) const;
  bool isChildOf(const SceneObject& ancestor) const;

  // Components.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->cloner_ = [](const Component& original) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(original));
    };
    T& added = *component;
    attach(std::move(component));
    return added;
  }
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* typed = as<T>(c.get()); typed && !typed->destroyed()) return typed;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (auto* typed = as<T>(c.get()); typed && !typed->destroyed()) found.push_back(typed);
    }
    return found;
  }
  // This object first, then its descendants depth first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = getComponent<T>()) return own;
    for (const auto& c : children_) {
      if (T* found = c->getComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  // Every T of this object and its descendants, depth first in sibling order; inactive ones
  // only when asked.
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    collectInChildren(found, includeInactive);
    return found;
  }
  std::size_t componentCount() const { return components_.size(); }
  Component* component(std::size_t index) const {
    return index < components_.size() ? components_[index].get() : nullptr;
  }

  // Calls the named method on every component of this object that has it.
  bool sendMessage(std::string_view method, const std::any& arg = {});

 private:
  friend class Engine;
  friend class Component;

  SceneObject(std::string name, Engine* engine);
  void attach(std::unique_ptr<Component> component);
  std::size_t siblingCount() const;
  std::vector<std::unique_ptr<SceneObject>>& siblings();
  std::unique_ptr<SceneObject> release();
  void refreshComponentStates();
  void forEachInTree(const std::function<void(SceneObject&)>& visit);
  // A final class is matched by its exact type, much quicker than a cast through the
  // hierarchy; the UI looks up components of every widget each frame.
  template <class T>
  static T* as(Component* c) {
    if constexpr (std::is_final_v<T>) {
      return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
      return dynamic_cast<T*>(c);
    }
  }

  template <class T>
  void collectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* own : getComponents<T>()) found.push_back(own);
    for (const auto& c : children_) c->collectInChildren(found, includeInactive);
  }

  std::string name_;
  Engine* engine_;
  SceneObject* parent_ = nullptr;
  bool activeSelf_ = true;
  bool keptAcrossScenes_ = false;
  bool pendingDestroy_ = false;
  Transform transform_{*this};
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Lifetime lifetime_;
};

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}

}  // namespace bloc
