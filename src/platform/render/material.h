#pragma once
// How a surface looks: a colour, lit by the scene's light or flat, optionally multiplied by a
// texture. A colour alpha below 1, a texture with an alpha channel, or `blend`, blends the
// surface over what is behind it. Materials are shared by every renderer that uses them; see
// MeshRenderer::material() for a renderer's own copy.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "platform/render/render_target.h"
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
  // A picture that a camera draws into (its target texture), shown in place of `texture`, and
  // the name it goes by, for components that fill materials by name (a mirror fills
  // "_ReflectionTex"): a material with a name for it has the property.
  std::shared_ptr<RenderTarget> renderTexture;
  std::string renderTextureProperty;
  // The render texture is looked up where the fragment is on the screen, not by the mesh's
  // texture coordinates: a mirror shows what its camera drew for that same spot of the view.
  bool screenSpaceTexture = false;
  // Darkens lines about a pixel wide along the edges of the mesh's bounding box by this share
  // (0 to 1), so that blocks side by side in one colour still read as blocks when small.
  float edgeLines = 0.0f;

  bool transparent() const { return blend || color.a < 1.0f || (texture && texture->hasAlpha()); }
};

}  // namespace bloc
