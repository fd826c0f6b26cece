/*
 * Keeps the play scene's looks in step with the game controller and draws two sprites pixel by
 * pixel. Small components read the controller or a parent widget each frame and write a colour, a
 * ring's place or a scroll position. The hint finder rests on two geometry tests, the hint's size
 * on screen and whether a part stands before it, and both work from mesh bounds.
 */
#include "scenes/main_scene_looks.h"

#include <cmath>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "play/game_manager.h"
#include "play/shapes.h"
#include "scenes/widgets.h"

namespace bloc {

// The button's own image draws nothing, so its tint is copied to the card below it. The ring needs
// an exact match with opaque white.
void CardTint::lateUpdate() {
  const Image* button = object().parent() ? object().parent()->getComponent<Image>() : nullptr;
  Image* card = getComponent<Image>();
  if (!button || !card) return;
  card->color = button->color;
  if (SceneObject* ring = object().findChild("Ring")) ring->setActive(button->color == glm::vec4(1.0f));
}

void HintGlow::update() {
  constexpr glm::vec3 kGlow{0.35f, 1.0f, 0.95f};
  constexpr float kPulsesPerSecond = 1.2f;
  if (!game || !game->hintMaterial) return;
  // The wave runs from 0 to 1, so the opacity swings between 0.35 and 0.8, one pulse taking about
  // 0.83 seconds.
  const float wave = 0.5f + 0.5f * std::sin(engine().time() * kPulsesPerSecond * glm::two_pi<float>());
  game->hintMaterial->color = glm::vec4(kGlow, glm::mix(0.35f, 0.8f, wave));
}

namespace {

struct Box {
  glm::vec3 low{0.0f}, high{0.0f};
};

Box meshBounds(const SceneObject& part) {
  const auto* renderer = part.getComponent<MeshRenderer>();
  // A part without a usable mesh counts as a unit cube about its origin.
  Box box{glm::vec3(-0.5f), glm::vec3(0.5f)};
  if (!renderer || !renderer->mesh || renderer->mesh->vertexCount() == 0) return box;
  // Starting from a real vertex, not from zero, keeps the origin out of the box when the mesh lies
  // away from it.
  box.low = box.high = renderer->mesh->vertices().front();
  for (const glm::vec3& v : renderer->mesh->vertices()) {
    box.low = glm::min(box.low, v);
    box.high = glm::max(box.high, v);
  }
  return box;
}

glm::vec3 corner(const Box& box, int c) {
  // Each bit of c picks one axis: c = 5 gives high x, low y, high z.
  return {c & 1 ? box.high.x : box.low.x, c & 2 ? box.high.y : box.low.y, c & 4 ? box.high.z : box.low.z};
}

// Whether the segment from `from` to `to` passes through the part's bounds, in the part's space.
bool crosses(const SceneObject& part, glm::vec3 from, glm::vec3 to) {
  // In the part's space its box lies along the axes, however the part is turned, and fractions
  // along the segment stay the same.
  const glm::mat4 toPart = glm::inverse(part.transform().localToWorld());
  const glm::vec3 a(toPart * glm::vec4(from, 1.0f));
  const glm::vec3 b(toPart * glm::vec4(to, 1.0f));
  const Box box = meshBounds(part);
  // The range starts as the segment itself, so boxes behind the eye or beyond the hint do not
  // count. Each axis narrows it: from -2 to 2 across a box of -0.5 to 0.5 leaves 0.375 to 0.625.
  float enter = 0.0f, leave = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float d = b[axis] - a[axis];
    // A segment parallel to these two faces cannot be divided by d; it lies between them for its
    // whole length or not at all.
    if (std::abs(d) < 1e-9f) {
      if (a[axis] < box.low[axis] || a[axis] > box.high[axis]) return false;
      continue;
    }
    float t0 = (box.low[axis] - a[axis]) / d, t1 = (box.high[axis] - a[axis]) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace

// The radius reaches from the hint's projected position to its farthest projected corner, so a
// mesh set off from its origin gets a wider circle.
OnScreen hintOnScreen(const Camera& camera, const SceneObject& hint) {
  OnScreen seen;
  seen.centre = glm::vec2(camera.worldToScreenPoint(hint.transform().position()));
  const Box box = meshBounds(hint);
  for (int c = 0; c < 8; ++c) {
    const glm::vec3 world(hint.transform().localToWorld() * glm::vec4(corner(box, c), 1.0f));
    seen.radius =
        std::max(seen.radius, glm::distance(glm::vec2(camera.worldToScreenPoint(world)), seen.centre));
  }
  return seen;
}

// Tests a single line from the eye to the hint's position against each visible part's box, not its
// triangles, so a gap within a box still counts as cover.
bool hintHidden(const Camera& camera, const SceneObject& hint, const SceneObject& model) {
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 centre = hint.transform().position();
  for (std::size_t g = 0; g < model.childCount(); ++g) {
    const SceneObject& group = *model.child(g);
    if (!group.activeInHierarchy()) continue;
    for (std::size_t i = 0; i < group.childCount(); ++i) {
      const SceneObject& part = *group.child(i);
      // The hint is skipped because the line ends at it and would meet its own box.
      if (&part == &hint || !part.activeSelf() || !part.getComponent<MeshRenderer>()) continue;
      if (crosses(part, eye, centre)) return true;
    }
  }
  return false;
}

void HintFinder::lateUpdate() {
  Image* ring = getComponent<Image>();
  const Camera* view = Camera::main();
  const SceneObject* hint = game ? game->hint.get() : nullptr;
  // Cleared each frame, so the ring goes out as soon as one condition below fails.
  showing_ = false;
  // Only while the place is due: shown, grown to its size, and in the group on view.
  if (ring && view && hint && hint->activeInHierarchy() && game->requiredGroup &&
      hint->parent() == game->requiredGroup.get() &&
      game->canPickUp(static_cast<int32_t>(hint->siblingIndex())) && engine().tweens().count(*hint) == 0) {
    const OnScreen seen = hintOnScreen(*view, *hint);
    // The size test comes first and spares the walk over the parts when the hint is already small.
    showing_ = seen.radius < smallPixels || hintHidden(*view, *hint, *game->character);
    if (showing_) {
      RectTransform& place = RectTransform::of(object());
      const Rect parent = object().parent() ? RectTransform::of(*object().parent()).screenRect() : Rect{};
      const float units = place.rect().width > 0.0f ? place.rect().width : 1.0f;
      // Taken from the ring's own rectangle: 120 units covering 60 pixels give 0.5. The ratio does
      // not depend on the size set last frame.
      const float pixelsPerUnit = RectTransform::of(object()).screenRect().width / units;
      const float radius = std::max(seen.radius + 10.0f, leastPixels);
      const float pulse = 1.0f + 0.04f * (1.0f + std::sin(engine().time() * glm::two_pi<float>()));
      // With 0.5 pixels to a unit, a radius of 50 pixels gives a side of 200 units, and the pulse
      // adds up to 8 percent.
      const float side = 2.0f * radius * pulse / (pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f);
      const glm::vec2 at =
          (seen.centre - glm::vec2(parent.x, parent.y)) / (pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f);
      place.set({0, 0}, {0, 0}, glm::vec2(0.5f), at, glm::vec2(side));
    }
  }
  if (ring && ring->enabled() != showing_) ring->setEnabled(showing_);
}
void GroupBarFollow::lateUpdate() {
  const SceneObject* viewed = game ? game->requiredGroup.get() : nullptr;
  if (!viewed || viewed->parent() != game->character.get() || viewed == shown_) return;
  // Noted before the checks below, so the bar moves at most once for each change of group and then
  // leaves the player's own scrolling alone.
  shown_ = viewed;
  auto* scroll = getComponent<ScrollRect>();
  // Relies on the buttons standing in the same order as the model's groups.
  SceneObject* button = game->groupList->child(viewed->siblingIndex());
  if (!scroll || !button) return;
  // Only as far as the button and the gap beside it need: a button in sight stays where the
  // finger found it, so a second tap at the same place presses the same group.
  const Rect view = RectTransform::of(object()).screenRect();
  const Rect content = RectTransform::of(*game->groupList).screenRect();
  const Rect shown = RectTransform::of(*button).screenRect();
  const float travel = content.width - view.width;
  if (travel <= 0.0f) return;
  const float units = RectTransform::of(*button).rect().width;
  // Turns the spacing from layout units into screen units: a button 110 wide shown at 55 makes a
  // spacing of 16 into 8.
  const float gap = units > 0.0f ? game->groupBarSpacing * shown.width / units : 0.0f;
  float shift = 0.0f;
  if (shown.x - gap < view.x) shift = shown.x - gap - view.x;
  if (shown.x + shown.width + gap > view.x + view.width)
    shift = shown.x + shown.width + gap - (view.x + view.width);
  if (shift == 0.0f) return;
  // A glide still under way would carry the row past the position set next.
  scroll->stopMovement();
  // The position is a fraction of the travel: a shift of 60 over a travel of 300 adds 0.2.
  scroll->setHorizontalNormalizedPosition(
      glm::clamp(scroll->horizontalNormalizedPosition() + shift / travel, 0.0f, 1.0f));
}

std::shared_ptr<Sprite> roundedCard(glm::vec4 inside, bool ring) {
  constexpr int kSide = 64;
  constexpr float kRadius = 14.0f;
  constexpr float kRim = 2.5f;
  constexpr float kRingWidth = 3.5f;
  constexpr glm::vec3 kEdge{170.0f, 190.0f, 215.0f};
  const glm::vec3 fill = glm::vec3(inside) * 255.0f;
  Picture picture(kSide, kSide, 4);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const glm::vec2 p{x + 0.5f, y + 0.5f};
      // Distance to the square inset by the radius, less the radius, is the signed distance to the
      // rounded edge: -0.5 at the middle of a side's outermost pixels, about 5.1 at a corner
      // pixel, which stays clear.
      const glm::vec2 inner = glm::clamp(p, glm::vec2(kRadius), glm::vec2(kSide - kRadius));
      const float outside = glm::length(p - inner) - kRadius;
      float alpha = glm::clamp(0.5f - outside, 0.0f, 1.0f);
      glm::vec3 colour(255.0f);
      if (ring) {
        // Cuts away the inside, fading out between 3 and 4 pixels in from the edge; the white that
        // remains takes the image's tint.
        alpha *= glm::clamp(outside + kRingWidth + 0.5f, 0.0f, 1.0f);
      } else {
        colour = glm::mix(fill, kEdge, glm::clamp(outside + kRim + 0.5f, 0.0f, 1.0f));
      }
      picture.setPixel(x, y,
                       {static_cast<std::uint8_t>(colour.r), static_cast<std::uint8_t>(colour.g),
                        static_cast<std::uint8_t>(colour.b), static_cast<std::uint8_t>(alpha * 255.0f)});
    }
  }
  return std::make_shared<Sprite>(Sprite::whole(std::make_shared<Texture>(std::move(picture))));
}

std::shared_ptr<Sprite> ringSprite() {
  constexpr int kSide = 128;
  constexpr float kWidth = 7.0f;
  Picture picture(kSide, kSide, 4);
  // The outer radius of 63 leaves a pixel free at the texture's border for the soft edge; the band
  // runs inward to 56.
  const float outer = kSide * 0.5f - 1.0f;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const float r = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - glm::vec2(kSide * 0.5f));
      const float alpha =
          glm::clamp(outer - r + 0.5f, 0.0f, 1.0f) * glm::clamp(r - (outer - kWidth) + 0.5f, 0.0f, 1.0f);
      picture.setPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(alpha * 255.0f)});
    }
  }
  return std::make_shared<Sprite>(Sprite::whole(std::make_shared<Texture>(std::move(picture))));
}

}  // namespace bloc
