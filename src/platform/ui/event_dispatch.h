#pragma once
// Finding who takes a pointer event and handing it to them.

#include "platform/core/scene_object.h"

namespace bloc::ui_detail {

template <class T>
bool takes(const Component* c) {
  return c && !c->destroyed() && c->isActiveAndEnabled() && dynamic_cast<const T*>(c) != nullptr;
}

// The object itself or its nearest ancestor with an active, enabled component of kind T.
template <class T>
SceneObject* handlerFor(SceneObject* from) {
  for (SceneObject* at = from; at; at = at->parent()) {
    for (std::size_t i = 0; i < at->componentCount(); ++i) {
      if (takes<T>(at->component(i))) return at;
    }
  }
  return nullptr;
}

// Calls `call` on every active, enabled component of kind T on the object, in component order.
template <class T, class Call>
void sendTo(const Ref<SceneObject>& target, Call call) {
  for (std::size_t i = 0; target && i < target->componentCount(); ++i) {
    Component* c = target->component(i);
    if (takes<T>(c)) call(*dynamic_cast<T*>(c));
  }
}

}  // namespace bloc::ui_detail
