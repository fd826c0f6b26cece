/*
 * Builds a fixed set of canvas images once, then only changes their position, scale and alpha to
 * animate them. The pictures are drawn in code as white pixels whose alpha depends on the distance
 * from the centre, and each image tints its own. The constructor must find a current scene to
 * build in and stores references that the three update methods write through. Those methods keep
 * no clock: the caller passes the pose, age or amount for each frame, in any order.
 */
#include "finger_marker.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "platform/render/picture.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace bloc {
namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// A dark hairline outside the white rim keeps the marker apart from the pale sky.
constexpr glm::vec4 kOutline{0.10f, 0.16f, 0.28f, 0.45f};
// The play scene's sky, so the join of the loop reads as a breath rather than a flash.
constexpr glm::vec4 kVeil{0.80f, 0.90f, 0.98f, 0.0f};
constexpr float kRippleSeconds = 0.45f;

float smooth(float t) {
  t = glm::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// A white picture the UI tints, its alpha given per pixel from the centre.
std::shared_ptr<Sprite> sprite(int size, const std::function<float(glm::vec2)>& alphaAt) {
  Picture picture(size, size, 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Measured from pixel centres, so the picture is symmetric: at size 128 the offsets run from
      // -63.5 to 63.5.
      const glm::vec2 p{x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f};
      // The shape functions may go far outside 0 to 1 (a disc gives about 63 near its middle),
      // which would not fit the byte below.
      const float a = glm::clamp(alphaAt(p), 0.0f, 1.0f);
      picture.setPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255))});
    }
  return std::make_shared<Sprite>(Sprite::whole(std::make_shared<Texture>(std::move(picture))));
}
std::shared_ptr<Sprite> disc(int size) {
  // At size 128 this is 63.5 minus the distance: opaque up to 62.5, clear from 63.5, so the edge
  // is softened over one pixel.
  return sprite(size, [=](glm::vec2 p) { return size * 0.5f - 0.5f - glm::length(p); });
}
// Thin, `width` pixels either side of `radius`.
std::shared_ptr<Sprite> ring(int size, float radius, float width) {
  return sprite(size, [=](glm::vec2 p) { return 1.0f - std::abs(glm::length(p) - radius) / width; });
}
std::shared_ptr<Sprite> softBlob(int size) {
  return sprite(size, [=](glm::vec2 p) {
    const float r = glm::length(p) / (size * 0.5f);
    // The exponential alone is still about 0.08 at r = 1; the second factor brings it to zero
    // there, so the blob has no visible rim.
    return std::exp(-2.5f * r * r) * (1.0f - smooth(r));
  });
}

Image& widget(SceneObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
              glm::vec4 colour, std::shared_ptr<Sprite> picture = nullptr) {
  SceneObject& object = parent.createChild(name);
  RectTransform::of(object).set(glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), position, size);
  Image& image = object.addComponent<Image>();
  image.color = colour;
  image.sprite = std::move(picture);
  image.raycastTarget = false;
  return image;
}

}  // namespace

FingerMarker::FingerMarker(Engine& engine) {
  SceneObject& top = engine.createObject("Finger canvas");
  top.addComponent<Canvas>().sortingOrder = 100;
  Image& veil = widget(top, "Veil", {0, 0}, {0, 0}, kVeil);
  RectTransform::of(veil.object()).setAnchors({0, 0}, {1, 1});
  veil_ = veil;
  Image& ripple = widget(top, "Ripple", {0, 0}, {200, 200}, kWhite, ring(128, 56.0f, 5.0f));
  ripple.object().setActive(false);
  ripple_ = ripple;

  // A fingertip seen through glass: the part it holds stays in sight beneath it.
  SceneObject& finger = top.createChild("Finger");
  RectTransform::of(finger).setSize({140, 140});
  fingerLook_ = finger.addComponent<CanvasGroup>();
  fingerLook_->alpha = 0.0f;
  widget(finger, "Shadow", {8, -14}, {220, 220}, {0.05f, 0.10f, 0.20f, 0.4f}, softBlob(128));
  widget(finger, "Tip", {0, 0}, {130, 130}, {1, 1, 1, 0.45f}, disc(128));
  // Scaled to its widget, this ring's middle lies at 61 / 128 * 140, about 66.7, and the rim's at
  // 59 / 128 * 134, about 61.8.
  widget(finger, "Outline", {0, 0}, {140, 140}, kOutline, ring(128, 61.0f, 2.5f));
  widget(finger, "Rim", {0, 0}, {134, 134}, kWhite, ring(128, 59.0f, 3.5f));
  finger_ = finger;
}

void FingerMarker::show(const FingerPose& pose) {
  Transform& at = finger_->transform();
  at.setPosition({pose.where, at.position().z});
  // A full press shrinks the marker to 0.8 of its size.
  at.setLocalScale(glm::vec3(1.0f - 0.2f * pose.pressed));
  fingerLook_->alpha = pose.shown;
}

void FingerMarker::ripple(glm::vec2 where, float age) {
  const float wave = age / kRippleSeconds;
  // An age below zero or from 0.45 seconds on hides the ring.
  ripple_->object().setActive(wave >= 0.0f && wave < 1.0f);
  Transform& at = ripple_->transform();
  at.setPosition({where, at.position().z});
  // Grows from half to one and a half times its size while fading; halfway, at 0.225 seconds, the
  // scale is 1 and the alpha 0.45.
  at.setLocalScale(glm::vec3(0.5f + wave));
  ripple_->color.a = 0.9f * (1.0f - wave);
}

void FingerMarker::veil(float amount) { veil_->color.a = smooth(amount); }

}  // namespace bloc
