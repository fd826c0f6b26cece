/*
 * Gives each enabled canvas a depth plane of its own and fits its rectangles to the screen.
 * Enabling claims a plane slot, disabling frees it, and each late update runs layout before draw.
 * Only a canvas with no canvas above it lays itself out: it is centred on its plane, scaled, and
 * its root rectangle sized.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace bloc {
namespace {

constexpr float kFirstPlane = -10000.0f;
constexpr float kPlaneSpacing = 4000.0f;

// Which canvas holds which plane; a plane is free again when its canvas is disabled.
std::vector<const Canvas*>& planeSlots() {
  static std::vector<const Canvas*> slots;
  return slots;
}

glm::vec2 screenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

void collectCanvases(const SceneObject& object, std::vector<Canvas*>& out) {
  if (!object.activeInHierarchy()) return;
  for (Canvas* c : object.getComponents<Canvas>()) {
    if (c->enabled()) {
      out.push_back(c);
      // Ends this branch, so canvases nested below are not listed; collectGraphics reaches their
      // graphics from the outer one.
      return;
    }
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) collectCanvases(*object.child(i), out);
}

void collectGraphics(const SceneObject& object, std::vector<Graphic*>& out) {
  // activeSelf is enough, since the caller has checked the objects above. Parents are added before
  // their children.
  if (!object.activeSelf()) return;
  for (Graphic* g : object.getComponents<Graphic>()) {
    if (g->enabled()) out.push_back(g);
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) collectGraphics(*object.child(i), out);
}

}  // namespace

// The plane slot and the drawing object stay with the original; the copy claims its own slot when
// enabled.
Canvas::Canvas(const Canvas& other)
    : Component(other), referenceResolution(other.referenceResolution), sortingOrder(other.sortingOrder) {}

void Canvas::onEnable() {
  auto& slots = planeSlots();
  // The lowest free plane is reused: with slots 0 and 2 taken, the next canvas gets 1.
  auto free = std::find(slots.begin(), slots.end(), nullptr);
  if (free == slots.end()) free = slots.insert(slots.end(), nullptr);
  *free = this;
  slot_ = static_cast<int>(free - slots.begin());
  if (drawing_) drawing_->setActive(true);
  layout();
}

void Canvas::onDisable() {
  auto& slots = planeSlots();
  if (slot_ >= 0 && slot_ < static_cast<int>(slots.size()) && slots[slot_] == this) slots[slot_] = nullptr;
  slot_ = -1;
  if (drawing_) drawing_->setActive(false);
}

void Canvas::onDestroy() {
  if (drawing_) engine().destroy(*drawing_);
}

void Canvas::lateUpdate() {
  layout();
  draw();
}

bool Canvas::topmost() const {
  for (const SceneObject* at = object().parent(); at; at = at->parent()) {
    if (at->getComponent<Canvas>()) return false;
  }
  return true;
}

// Slot 0 lies at -10000 and slot 2 at -18000; without a slot, -1 counts as 0.
float Canvas::planeZ() const { return kFirstPlane - kPlaneSpacing * static_cast<float>(std::max(slot_, 0)); }

Camera* Canvas::camera() const { return drawing_ ? drawing_->getComponent<Camera>() : nullptr; }

// The smaller ratio makes the whole reference area fit. A 1920 x 1080 screen with a 1080 x 1920
// reference gives 0.5625, and size() is then about 3413 x 1920.
float Canvas::scaleFactor() const {
  const glm::vec2 ratio = screenSize() / referenceResolution;
  return std::min(ratio.x, ratio.y);
}

glm::vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

void Canvas::layout() {
  if (!topmost()) return;
  const float scale = scaleFactor();
  Transform& t = transform();
  const glm::vec3 centre(screenSize() * 0.5f, planeZ());
  if (t.position() != centre) t.setPosition(centre);
  if (t.rotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) t.setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (t.localScale() != glm::vec3(scale)) t.setLocalScale(glm::vec3(scale));

  RectTransform& root = RectTransform::of(object());
  root.anchorMin_ = root.anchorMax_ = root.pivot_ = glm::vec2(0.5f);
  root.sizeDelta_ = size();
  root.layout();
}

std::vector<Graphic*> Canvas::graphicsInDrawOrder() const {
  std::vector<Graphic*> out;
  if (object().activeInHierarchy()) collectGraphics(object(), out);
  return out;
}

std::vector<Canvas*> Canvas::inDrawOrder(const Engine& engine) {
  std::vector<Canvas*> out;
  for (const SceneObject* root : engine.roots()) collectCanvases(*root, out);
  // Canvases of equal sortingOrder keep their order in the object tree.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void Canvas::layoutAll(const Engine& engine) {
  for (Canvas* c : inDrawOrder(engine)) c->layout();
}

}  // namespace bloc
