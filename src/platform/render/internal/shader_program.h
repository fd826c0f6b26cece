#pragma once
// The one shader program every mesh is drawn with: instanced model and normal matrices, a
// material colour (optionally textured), one directional light with ambient and a soft
// specular term, or flat colour for unlit materials.

#include <memory>

#include "platform/core/result.h"
#include "platform/render/internal/gl.h"

namespace bloc {

class ShaderProgram {
 public:
  static Result<std::unique_ptr<ShaderProgram>> build();
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void use() const { glUseProgram(program_); }

  struct Uniforms {
    GLint viewProjection = -1;
    GLint color = -1;
    GLint lit = -1;
    GLint textured = -1;
    GLint texture = -1;
    GLint textureOffset = -1;
    GLint lightDirection = -1;  // towards the light
    GLint lightColor = -1;
    GLint ambient = -1;        // from above
    GLint ambientGround = -1;  // from below
    GLint screenUv = -1;       // textures looked up by the fragment's place on the screen
    GLint viewport = -1;       // its size in pixels
    GLint edgeLines = -1;      // how dark the lines along the mesh box's edges are
    GLint boundsMin = -1;      // the mesh's box
    GLint boundsMax = -1;
    GLint meshEdges = -1;  // the mesh's own edge distances in place of its box
    GLint specular = -1;
    GLint shininess = -1;
    GLint cameraPosition = -1;
  };
  const Uniforms& uniforms() const { return uniforms_; }

 private:
  ShaderProgram() = default;

  std::uint64_t context_ = 0;
  GLuint program_ = 0;
  Uniforms uniforms_;
};

}  // namespace bloc
