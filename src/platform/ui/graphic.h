#pragma once
// What every drawn widget shares: a colour, whether it takes the pointer, and the tint that
// buttons and toggles lay over it to show their state.
//
// The colour drawn is colour x tint, its alpha also multiplied by the canvas groups above. A
// graphic takes the pointer where its rectangle is, when it is a raycast target on an active
// object, no canvas group above lets the pointer through, and every clipping mask above holds
// the point.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "platform/core/component.h"
#include "platform/ui/ui_mesh.h"

namespace bloc {

class RectTransform;
class Texture;

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  glm::vec4 tint() const { return tint_; }
  void setTint(glm::vec4 tint) { tint_ = tint; }
  glm::vec4 drawColor() const;

  RectTransform* rectTransform() const;
  bool raycast(glm::vec2 screen) const;

  // The triangles that draw it in the object's own units, with their colours and texture
  // coordinates, and the texture they sample (none: plain colour).
  virtual UiMesh mesh() const = 0;
  virtual std::shared_ptr<Texture> texture() const = 0;
  // Whether mesh() stays inside the rectangle, so that a graphic whose rectangle a mask clips
  // away entirely can be left out without making its mesh.
  virtual bool drawsInsideItsRect() const { return true; }

 private:
  glm::vec4 tint_{1.0f};
};

// Clips the widgets below it to its own rectangle: they are drawn and take the pointer only
// inside it (a scroll view's viewport).
class RectMask final : public Component {};

}  // namespace bloc
