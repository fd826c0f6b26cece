#pragma once
// Lifetime tokens and references that notice when their target is destroyed.
//
// Scene settings and tween targets point at objects that may be destroyed under them (a scene
// change, a destroy at the end of a frame). A `Ref` reads as empty once that happened instead of
// dangling. While a template is being copied, every `Ref` copied inside it that points into the
// template is moved over to the matching part of the copy, so a copied button still points at
// its own label, not at the template's.

#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace bloc {

class Component;
class SceneObject;

// Owned by every scene object and component; expires when its owner is destroyed.
class Lifetime {
 public:
  Lifetime() = default;
  // A copy is a new thing with a life of its own.
  Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}
  Lifetime& operator=(const Lifetime&) { return *this; }

  std::weak_ptr<const void> watch() const { return token_; }
  void end() { token_.reset(); }
  bool alive() const { return token_ != nullptr; }

 private:
  std::shared_ptr<char> token_ = std::make_shared<char>(0);
};

// Active while a template is being copied: maps template parts to their copies.
class CloneContext {
 public:
  CloneContext();
  ~CloneContext();
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  static CloneContext* active();

  void map(const SceneObject* from, SceneObject* to) { objects_[from] = to; }
  void map(const Component* from, Component* to) { components_[from] = to; }
  SceneObject* copyOf(const SceneObject* from) const;
  Component* copyOf(const Component* from) const;

  // Refs copied during the clone register a fix-up that runs once every part exists.
  void defer(std::function<void()> fixUp) { fixUps_.push_back(std::move(fixUp)); }
  void finish();

 private:
  CloneContext* previous_;
  std::unordered_map<const SceneObject*, SceneObject*> objects_;
  std::unordered_map<const Component*, Component*> components_;
  std::vector<std::function<void()>> fixUps_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { point(target); }
  Ref(T& target) { point(&target); }
  Ref(const Ref& other) : target_(other.target_), life_(other.life_) { followClone(); }
  Ref& operator=(const Ref& other) = default;
  Ref& operator=(T* target) {
    point(target);
    return *this;
  }

  T* get() const { return life_.expired() ? nullptr : target_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  void point(T* target) {
    target_ = target;
    life_ = target ? target->lifetime().watch() : std::weak_ptr<const void>();
  }

  void followClone() {
    CloneContext* clone = CloneContext::active();
    if (!clone || !target_) return;
    clone->defer([this, clone] {
      if constexpr (std::is_base_of_v<Component, T>) {
        if (Component* copy = clone->copyOf(static_cast<const Component*>(target_))) {
          point(static_cast<T*>(copy));
        }
      } else if (SceneObject* copy = clone->copyOf(target_)) {
        point(copy);
      }
    });
  }

  T* target_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace bloc
