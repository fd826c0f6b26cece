#pragma once
// The root of a UI tree: it sizes the tree to the screen, orders it and draws it with a camera
// of its own.
//
// Scaling: the tree is laid out in reference units (1080 x 1920 portrait) and scaled by the
// smaller of screen width / reference width and screen height / reference height, so the whole
// reference area always fits on the screen; the other direction gets more units than the
// reference (a wider phone shows more than 1080 units across, never less).
//
// World space of a canvas: the canvas puts its object at the centre of the screen with that
// scale, so world x and y are screen pixels from the bottom-left corner. A 3D mesh below a
// widget sits in the same space, in front of it at negative local z, and is drawn (and lit) by
// the canvas camera over the widgets; below a RectMask it is clipped to the mask.
//
// Layers: everything below a canvas is put in the UI layer (kUiLayer, platform/render/layers.h)
// and the canvas camera draws that layer only; game cameras leave it out with kGameLayers. As
// every canvas shares the layer, each keeps a plane of its own far behind the game's world
// (z = -10000, each further canvas 4000 further back), so that a canvas camera sees only its
// own canvas and a game camera that kept the default mask still finds no UI in front of it.
//
// Order: a canvas draws its tree depth first, parents before children and earlier siblings
// before later ones, so later siblings lie on top. Canvases draw in order of `sortingOrder`
// (higher on top; equal ones in scene order), after the game's cameras. A Canvas below another
// canvas adds nothing: the topmost one lays out and draws the whole tree.
//
// Drawing follows the layout once a frame, in the canvas's late update; what moves in later
// late updates of the same frame shows from the next frame.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bloc {

class Camera;
class Engine;
class Graphic;
class MeshRenderer;
class SceneObject;

class Canvas final : public Component {
 public:
  Canvas() = default;
  // A copy makes its own camera and drawing.
  Canvas(const Canvas& other);

  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  int sortingOrder = 0;

  // Screen pixels per reference unit.
  float scaleFactor() const;
  // The canvas rectangle in reference units.
  glm::vec2 size() const;
  // World z of the canvas plane.
  float planeZ() const;

  // Puts the canvas on the screen and lays out every widget below it.
  void layout();
  // The enabled graphics of active objects below the canvas, in drawing order.
  std::vector<Graphic*> graphicsInDrawOrder() const;
  // The camera that draws the canvas; null until it first drew.
  Camera* camera() const;

  // The topmost canvases of the live scene, in drawing order (the last is on top).
  static std::vector<Canvas*> inDrawOrder(const Engine& engine);
  static void layoutAll(const Engine& engine);

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void lateUpdate() override;

 private:
  // Hands the graphics, in order, to the renderer as meshes of the canvas camera.
  void draw();
  // Only the topmost canvas of a tree lays it out and draws it.
  bool topmost() const;

  int slot_ = -1;
  Ref<SceneObject> drawing_;  // a root object with the camera; its children hold the meshes
  std::vector<Ref<MeshRenderer>> runs_;
};

}  // namespace bloc
