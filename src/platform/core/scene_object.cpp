/*
 * Keeps the scene tree in order: who owns each object, where it stands among its siblings and
 * whether it is active. An object is owned by its parent's child list or, for a live root, by the
 * engine's root list; `parent_` is only a pointer back. A null `engine_` marks a template, and a
 * template without a parent is in neither list, so the sibling methods treat it apart. Moves in
 * the tree take the owning pointer out of one list and put it into another, and a change of active
 * state is then passed down to the components of the whole subtree.
 */
#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bloc {

SceneObject::SceneObject(std::string name, Engine* engine) : name_(std::move(name)), engine_(engine) {}

SceneObject::~SceneObject() = default;

std::unique_ptr<SceneObject> SceneObject::makeTemplate(std::string name) {
  return std::unique_ptr<SceneObject>(new SceneObject(std::move(name), nullptr));
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  return true;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Descendants are refreshed too, since their `activeInHierarchy` depends on this flag. A
  // template only records it.
  if (isLive()) refreshComponentStates();
}

void SceneObject::forEachInTree(const std::function<void(SceneObject&)>& visit) {
  visit(*this);
  // Visits may add children; index so that growth is safe.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->forEachInTree(visit);
}

void SceneObject::refreshComponentStates() {
  forEachInTree([](SceneObject& o) {
    // Indexed for the same reason as the children: a refresh that adds a component must not
    // invalidate the loop.
    for (std::size_t i = 0; i < o.components_.size(); ++i) o.components_[i]->refreshState();
  });
}

void SceneObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // The owner is set before the engine hears of the component. `c` stays valid after the move,
  // which passes on the pointer and not the component.
  c.object_ = this;
  components_.push_back(std::move(component));
  if (!isLive()) return;
  engine_->registerLive(c);
}

SceneObject& SceneObject::createChild(std::string name) {
  auto child = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), engine_));
  child->parent_ = this;
  children_.push_back(std::move(child));
  return *children_.back();
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::siblings() {
  if (parent_) return parent_->children_;
  // Needs a live object when there is no parent; callers rule out a parentless template first.
  return engine_->roots_;
}

std::size_t SceneObject::siblingCount() const {
  if (parent_) return parent_->children_.size();
  return isLive() ? engine_->roots_.size() : 1;
}

int SceneObject::siblingIndex() const {
  if (!parent_ && !isLive()) return 0;
  auto& list = const_cast<SceneObject*>(this)->siblings();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void SceneObject::setSiblingIndex(int index) {
  if (!parent_ && !isLive()) return;
  auto& list = siblings();
  const int from = siblingIndex();
  // `to` is the place in the finished list: moving A to 2 in A B C D leaves B C D after the erase,
  // then B C A D.
  const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  auto moved = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(moved));
}

// Hands ownership to the caller, and dropping the result destroys the object. `parent_` still
// names the old parent, so the caller must update it.
std::unique_ptr<SceneObject> SceneObject::release() {
  auto& list = siblings();
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  std::unique_ptr<SceneObject> self = std::move(*it);
  list.erase(it);
  return self;
}

bool SceneObject::isChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  if (parent == this || (parent && parent->isChildOf(*this))) {
    Log::error("An object cannot become a child of itself or of its own descendant", this);
    return;
  }
  // A parentless template is refused even under another template: its owning pointer is held
  // outside the tree, so `release` would have no list to take it from.
  if ((parent && parent->engine_ != engine_) || (!parent && !isLive()) || (!parent_ && !isLive())) {
    Log::error("Templates and live objects cannot be mixed in one tree", this);
    return;
  }
  // Read before the move, because all four values are worked out through the current parents.
  const bool wasActive = activeInHierarchy();
  const glm::vec3 worldPosition = transform_.position();
  const glm::quat worldRotation = transform_.rotation();
  const glm::vec3 worldScale = transform_.lossyScale();

  std::unique_ptr<SceneObject> self = release();
  parent_ = parent;
  (parent ? parent->children_ : engine_->roots_).push_back(std::move(self));
  transform_.markMoved();

  if (keepWorldPose) {
    glm::vec3 localScale = worldScale;
    if (parent) {
      const glm::vec3 parentScale = parent->transform_.lossyScale();
      // World scale 6 under a parent scale of 2 gives local 3; a zero parent axis gives 0 rather
      // than a division by zero.
      for (int i = 0; i < 3; ++i) localScale[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : 0;
    }
    const glm::quat parentRotation = parent ? parent->transform_.rotation() : glm::quat(1, 0, 0, 0);
    transform_.setLocal(parent ? parent->transform_.inverseTransformPoint(worldPosition) : worldPosition,
                        glm::inverse(parentRotation) * worldRotation, localScale);
  }
  // Components need telling only when the move flips the state, as when an active object goes
  // under an inactive parent.
  if (isLive() && activeInHierarchy() != wasActive) refreshComponentStates();
}

SceneObject* SceneObject::findChild(std::string_view path) const {
  const SceneObject* at = this;
  // For "Panel/Title" the first pass finds Panel and leaves "Title", the second finds Title and
  // leaves nothing. A missing name makes `at` null and ends the walk. The first child of a given
  // name is followed, with no return to try a later namesake.
  while (at && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& c : at->children_) {
      if (c->name_ == name) {
        next = c.get();
        break;
      }
    }
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  // An empty path never leaves this object and gives null.
  return const_cast<SceneObject*>(at == this ? nullptr : at);
}

bool SceneObject::sendMessage(std::string_view method, const std::any& arg) {
  // A receiver may add or destroy components while the message goes round.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : components_) {
    if (!c->destroyed() && c->hasMethod(method)) receivers.emplace_back(c.get());
  }
  if (receivers.empty()) {
    Log::error("No component of \"" + name_ + "\" has a method \"" + std::string(method) + "\"", this);
    return false;
  }
  bool received = false;
  for (auto& r : receivers) {
    // A receiver destroyed by an earlier one reads as null and is skipped. `|=` does not
    // short-circuit, so the rest are still called after one has accepted.
    if (Component* c = r.get()) received |= c->call(method, arg);
  }
  return received;
}

}  // namespace bloc
