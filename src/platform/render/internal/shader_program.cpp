/*
 * Holds the GLSL source of the mesh shaders and turns it into a linked program with its uniform
 * locations looked up. build() compiles the two stages, links them and returns either the finished
 * object or a failure carrying the driver's log. The vertex stage places each instance by its own
 * matrices and passes on the distances to the box sides, which the fragment stage turns into edge
 * lines before it applies light. The object remembers the context it was built in, and its
 * destructor deletes the program only while that context is live.
 */
#include "platform/render/internal/shader_program.h"

#include <algorithm>
#include <string>

namespace bloc {
namespace {

// The attribute locations match AttributeLocation in mesh_gpu.h.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
layout(location = 11) in vec3 aEdgeFromLow;
layout(location = 12) in vec3 aEdgeToHigh;
uniform mat4 uViewProjection;
uniform bool uMeshEdges;
uniform vec3 uBoundsMin;
uniform vec3 uBoundsMax;
out vec3 vWorld;
out vec3 vFromLow;
out vec3 vToHigh;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // Both are affine in the position within one box, so they interpolate exactly.
  vFromLow = uMeshEdges ? aEdgeFromLow : aPosition - uBoundsMin;
  vToHigh = uMeshEdges ? aEdgeToHigh : uBoundsMax - aPosition;
  vNormal = aNormalMatrix * aNormal;
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

// Texture and edge lines are applied before the unlit exit, so unlit surfaces get them too. The
// edge distance is the middle of the three values in d: with vFromLow (0, 3, 2) and vToHigh (4, 1,
// 2), d is (0, 1, 2) and edge is 1. A normal pointing up takes all of uAmbient, one pointing down
// all of uAmbientGround, a level one half of each. uLightDirection points towards the light and is
// used as given, so it must have unit length. The highlight is added without the base colour, and
// only on faces turned to the light.
constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vFromLow;
in vec3 vToHigh;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform bool uLit;
uniform bool uTextured;
uniform sampler2D uTexture;
uniform vec2 uTextureOffset;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uAmbientGround;
uniform bool uScreenUv;
uniform float uEdgeLines;
uniform vec2 uViewport;
uniform float uSpecular;
uniform float uShininess;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor;
  if (uTextured) base *= texture(uTexture, uScreenUv ? gl_FragCoord.xy / uViewport : vUv + uTextureOffset);
  if (uEdgeLines > 0.0) {
    // On a face of the mesh's box one distance to its sides is about 0; the next smallest is
    // the way to the face's nearest edge, drawn as a line about a pixel wide at any size.
    vec3 d = min(vFromLow, vToHigh);
    float edge = max(min(d.x, d.y), min(max(d.x, d.y), d.z));
    float line = 1.0 - smoothstep(0.0, 1.5 * fwidth(edge), edge);
    base.rgb *= 1.0 - uEdgeLines * line;
  }
  if (!uLit) {
    fragColor = base;
    return;
  }
  vec3 n = normalize(vNormal);
  // Sky above, ground below: a face's ambient follows how far it turns up.
  vec3 ambient = mix(uAmbientGround, uAmbient, 0.5 + 0.5 * n.y);
  float diffuse = max(dot(n, uLightDirection), 0.0);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  vec3 halfway = normalize(uLightDirection + toEye);
  float highlight = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), uShininess) * uSpecular : 0.0;
  fragColor = vec4(base.rgb * (ambient + uLightColor * diffuse) + uLightColor * highlight, base.a);
}
)";

// On success the caller owns the shader and must delete it; on failure it is already deleted here,
// after its log has been read.
Result<GLuint> compile(GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the closing zero and is 0 when there is no log, so at least one
  // character is kept. Appending through c_str() later stops at that zero and leaves the padding
  // out of the message.
  std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  glDeleteShader(shader);
  return failure(std::string(stage == GL_VERTEX_SHADER ? "Vertex" : "Fragment") +
                 " shader does not compile: " + log.c_str());
}

}  // namespace

Result<std::unique_ptr<ShaderProgram>> ShaderProgram::build() {
  Result<GLuint> vertex = compile(GL_VERTEX_SHADER, kVertexShader);
  if (!vertex) return failure(vertex.error());
  Result<GLuint> fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!fragment) {
    // compile() has cleaned up only its own failed stage, so the vertex shader from the step
    // before must be freed here.
    glDeleteShader(*vertex);
    return failure(fragment.error());
  }
  std::unique_ptr<ShaderProgram> built(new ShaderProgram());
  // The context is recorded before the program is created so that the destructor can free it on
  // every path out, including the early return when linking fails.
  built->context_ = gl::liveContext();
  built->program_ = glCreateProgram();
  glAttachShader(built->program_, *vertex);
  glAttachShader(built->program_, *fragment);
  glLinkProgram(built->program_);
  // Deleting an attached shader only marks it; it goes away with the program. Doing this before
  // the link check covers both outcomes with one pair of calls.
  glDeleteShader(*vertex);
  glDeleteShader(*fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(built->program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(built->program_, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(built->program_, length, nullptr, log.data());
    return failure(std::string("Shaders do not link: ") + log.c_str());
  }
  Uniforms& u = built->uniforms_;
  const GLuint p = built->program_;
  // Locations exist only after a successful link. The names must match the shader sources exactly:
  // an unknown or unused uniform yields -1, and GL silently ignores values set at -1, so a
  // misspelling shows up only as a wrong picture.
  u.viewProjection = glGetUniformLocation(p, "uViewProjection");
  u.color = glGetUniformLocation(p, "uColor");
  u.lit = glGetUniformLocation(p, "uLit");
  u.textured = glGetUniformLocation(p, "uTextured");
  u.texture = glGetUniformLocation(p, "uTexture");
  u.textureOffset = glGetUniformLocation(p, "uTextureOffset");
  u.lightDirection = glGetUniformLocation(p, "uLightDirection");
  u.lightColor = glGetUniformLocation(p, "uLightColor");
  u.ambient = glGetUniformLocation(p, "uAmbient");
  u.ambientGround = glGetUniformLocation(p, "uAmbientGround");
  u.screenUv = glGetUniformLocation(p, "uScreenUv");
  u.edgeLines = glGetUniformLocation(p, "uEdgeLines");
  u.boundsMin = glGetUniformLocation(p, "uBoundsMin");
  u.boundsMax = glGetUniformLocation(p, "uBoundsMax");
  u.meshEdges = glGetUniformLocation(p, "uMeshEdges");
  u.viewport = glGetUniformLocation(p, "uViewport");
  u.specular = glGetUniformLocation(p, "uSpecular");
  u.shininess = glGetUniformLocation(p, "uShininess");
  u.cameraPosition = glGetUniformLocation(p, "uCameraPosition");
  return built;
}

ShaderProgram::~ShaderProgram() {
  if (gl::isLive(context_)) glDeleteProgram(program_);
}

}  // namespace bloc
