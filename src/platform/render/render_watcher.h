#pragma once
// A component that hears, from the renderer, that its object is about to be drawn by a camera:
// before each camera draws, every enabled watcher on an active object with an enabled
// MeshRenderer (a mesh and a material) that the camera sees and does not leave out of view is
// told, and may draw other cameras first (Camera::render), for instance a mirror's picture of
// the scene that its material then shows.

#include "platform/core/component.h"
#include "platform/render/live_slot.h"

namespace bloc {

class Camera;

class RenderWatcher : public Component {
 public:
  // `camera` is about to draw this object.
  virtual void onWillRenderObject(const Camera& /*camera*/) {}
  // A frame is about to be drawn, before any of its cameras: every enabled watcher on an
  // active object hears it, whatever it carries.
  virtual void onWillRenderFrame() {}

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  LiveSlot slot_;
};

}  // namespace bloc
