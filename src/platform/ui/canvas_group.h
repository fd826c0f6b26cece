#pragma once
// Settings over a whole subtree of widgets: its opacity, whether its buttons and toggles can be
// used, and whether it takes the pointer at all (a group that does not lets the pointer through
// to whatever lies below it). Groups nest: opacities multiply, and any group above that says
// no wins. A disabled group has no effect.

#include "platform/core/component.h"

namespace bloc {

class SceneObject;

class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  // What the groups on this object and above it make of it.
  static float alphaAt(const SceneObject& object);
  static bool interactableAt(const SceneObject& object);
  static bool blocksRaycastsAt(const SceneObject& object);
};

}  // namespace bloc
