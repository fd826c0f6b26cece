#include "platform/core/ref.h"

namespace bloc {
namespace {

thread_local CloneContext* activeClone = nullptr;

}  // namespace

CloneContext::CloneContext() : previous_(activeClone) { activeClone = this; }

CloneContext::~CloneContext() { activeClone = previous_; }

CloneContext* CloneContext::active() { return activeClone; }

SceneObject* CloneContext::copyOf(const SceneObject* from) const {
  auto it = objects_.find(from);
  return it == objects_.end() ? nullptr : it->second;
}

Component* CloneContext::copyOf(const Component* from) const {
  auto it = components_.find(from);
  return it == components_.end() ? nullptr : it->second;
}

void CloneContext::finish() {
  // Fix-ups may copy refs themselves; none of those point into the template any more.
  activeClone = previous_;
  for (auto& fixUp : fixUps_) fixUp();
  fixUps_.clear();
  activeClone = this;
}

}  // namespace bloc
