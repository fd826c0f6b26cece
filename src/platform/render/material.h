#pragma once
// How a surface looks: a colour, lit by the scene's light or flat, optionally multiplied by a
// texture. A colour alpha below 1, a texture with an alpha channel, or `blend`, blends the
// surface over what is behind it. Materials are shared by every renderer that uses them; see
// MeshRenderer::material() for a renderer's own copy.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "platform/render/texture.h"

namespace bloc {

class Material {
 public:
  Material() = default;
  explicit Material(glm::vec4 color, bool lit = true) : color(color), lit(lit) {}

  std::string name;
  glm::vec4 color{1.0f};
  bool lit = true;
  std::shared_ptr<Texture> texture;
  // Added to the texture coordinates: moving it scrolls the picture (see Texture::Wrap).
  glm::vec2 textureOffset{0.0f};
  // Blends even at colour alpha 1 without a texture alpha: meshes whose vertex colours carry
  // the alpha (UI).
  bool blend = false;

  bool transparent() const { return blend || color.a < 1.0f || (texture && texture->hasAlpha()); }
};

}  // namespace bloc
