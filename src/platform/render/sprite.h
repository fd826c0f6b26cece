#pragma once
// A rectangle of a texture, drawn by the UI: its size in pixels and the pivot it turns and
// scales about.

#include <glm/vec2.hpp>
#include <memory>

#include "platform/render/rect.h"
#include "platform/render/texture.h"

namespace bloc {

struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect rect;              // pixels of the texture, from its bottom-left corner
  glm::vec2 pivot{0.5f};  // within the rectangle: (0, 0) bottom-left, (1, 1) top-right

  // The whole texture, pivot in the middle.
  static Sprite whole(std::shared_ptr<Texture> texture) {
    Sprite sprite;
    if (texture)
      sprite.rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    sprite.texture = std::move(texture);
    return sprite;
  }

  glm::vec2 size() const { return {rect.width, rect.height}; }
  // Texture coordinates of the rectangle's bottom-left and top-right corners.
  glm::vec2 uvMin() const {
    return texture ? glm::vec2(rect.x / texture->width(), rect.y / texture->height()) : glm::vec2(0);
  }
  glm::vec2 uvMax() const {
    return texture ? glm::vec2((rect.x + rect.width) / texture->width(),
                               (rect.y + rect.height) / texture->height())
                   : glm::vec2(1);
  }
};

}  // namespace bloc
