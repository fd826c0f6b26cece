#include "scenes/main_scene_looks.h"

#include <cmath>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/material.h"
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

void CardTint::lateUpdate() {
  const Image* button = object().parent() ? object().parent()->getComponent<Image>() : nullptr;
  Image* card = getComponent<Image>();
  if (!button || !card) return;
  card->color = button->color;
  if (SceneObject* ring = object().findChild("Ring")) ring->setActive(button->color == glm::vec4(1.0f));
}

void HintGlow::update() {
  constexpr glm::vec3 kGold{1.0f, 0.74f, 0.22f};
  constexpr glm::vec3 kCream{1.0f, 0.93f, 0.72f};
  constexpr float kPulsesPerSecond = 1.2f;
  const float wave = 0.5f + 0.5f * std::sin(engine().time() * kPulsesPerSecond * glm::two_pi<float>());
  defaultPartMaterial()->color = glm::vec4(glm::mix(kGold, kCream, wave), 1.0f);
}

void GroupBarFollow::lateUpdate() {
  const SceneObject* viewed = game ? game->requiredGroup.get() : nullptr;
  if (!viewed || viewed->parent() != game->character.get() || viewed == shown_) return;
  shown_ = viewed;
  auto* scroll = getComponent<ScrollRect>();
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
  const float gap = units > 0.0f ? game->groupBarSpacing * shown.width / units : 0.0f;
  float shift = 0.0f;
  if (shown.x - gap < view.x) shift = shown.x - gap - view.x;
  if (shown.x + shown.width + gap > view.x + view.width)
    shift = shown.x + shown.width + gap - (view.x + view.width);
  if (shift == 0.0f) return;
  scroll->stopMovement();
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
      const glm::vec2 inner = glm::clamp(p, glm::vec2(kRadius), glm::vec2(kSide - kRadius));
      const float outside = glm::length(p - inner) - kRadius;
      float alpha = glm::clamp(0.5f - outside, 0.0f, 1.0f);
      glm::vec3 colour(255.0f);
      if (ring) {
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

Button& iconButton(SceneObject& parent, std::string name, const Place& place, glm::vec4 colour, const char* glyph,
                   int size) {
  Button& pressable = button(parent, std::move(name), place, colour, glyph, size);
  Text& icon = *pressable.object().findChild("Label")->getComponent<Text>();
  icon.font = kIconFont;
  icon.color = colour == palette::kInk ? palette::kWhite : palette::kInk;
  return pressable;
}

}  // namespace bloc
