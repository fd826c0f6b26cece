/*
 * Flattens the scene once into lists of instanced draws, then replays them with plain GL calls.
 * Recording gathers the active renderers, merged meshes and cameras, uploads each mesh it draws
 * once, and turns each camera into a pass whose draws group the instances sharing a mesh and a
 * material. Matrices and colours are copied at that moment, so later changes to the scene do not
 * show. The replay only reads those lists. Recording, drawing and destruction all need the same GL
 * context current.
 */
#include "gles_reference.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <functional>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <map>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/merged_meshes.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace bloc {

// One instanced call. The GL names here are borrowed: the arrays and buffers are freed through the
// lists in GlesReference, and two draws of one mesh share its vertex array.
struct GlesReference::Draw {
  unsigned vertexArray = 0;
  unsigned instanceBuffer = 0;
  int indexCount = 0;
  int instances = 0;
  glm::vec4 colour{1.0f};
  bool lit = true;
  bool blend = false;
};

// What one camera draws. Passes are kept in ascending camera depth, and the draws in each with the
// opaque ones first.
struct GlesReference::Pass {
  glm::mat4 viewProjection{1.0f};
  bool clearColour = false;
  glm::vec4 background{0.0f};
  std::vector<Draw> draws;
};

namespace {

// The attribute locations must match those set in record and drawFrame. A mat4 takes four
// locations, so model fills 4 to 7.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 colour;
layout(location = 4) in mat4 model;
uniform mat4 viewProjection;
out vec3 worldNormal;
out vec4 vertexColour;
void main() {
  worldNormal = mat3(model) * normal;
  vertexColour = colour;
  gl_Position = viewProjection * model * vec4(position, 1.0);
}
)";

// Light falls from one fixed direction. A lit surface keeps 0.45 of its colour when turned away
// and all of it when facing the light; a dot product of 0.5 gives 0.45 + 0.275 = 0.725. Alpha is
// left alone.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec3 worldNormal;
in vec4 vertexColour;
uniform vec4 colour;
uniform int lit;
out vec4 fragment;
void main() {
  vec4 c = colour * vertexColour;
  if (lit == 1) {
    float light = max(dot(normalize(worldNormal), normalize(vec3(0.4, 0.8, -0.5))), 0.0);
    c.rgb *= 0.45 + 0.55 * light;
  }
  fragment = c;
}
)";

// On success the caller owns the shader; on failure it is deleted here and the driver's log, cut
// to fit the buffer, goes into the error.
Result<unsigned> compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    return failure(std::string("reference shader: ") + log);
  }
  return shader;
}

// What draws on its own, and the merged meshes that draw for the rest.
void collect(const SceneObject& object, std::vector<const MeshRenderer*>& out,
             std::vector<const MergedMeshes*>& merges) {
  // An inactive object hides its whole subtree, so the walk stops here.
  if (!object.activeSelf()) return;
  for (const MeshRenderer* r : object.getComponents<MeshRenderer>()) {
    // A merged renderer is drawn through its MergedMeshes; taking it here as well would draw it
    // twice.
    if (r->enabled() && !r->merged()) out.push_back(r);
  }
  for (const MergedMeshes* m : object.getComponents<MergedMeshes>()) {
    if (m->enabled()) merges.push_back(m);
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) collect(*object.child(i), out, merges);
}

// Whether a renderer clipped to a rectangle of the screen shows in it, as the engine culls.
bool showsInClip(const MeshRenderer& r, const glm::mat4& viewProjection, int width, int height) {
  if (!r.clipRect) return true;
  const RectInt& clip = *r.clipRect;
  // An empty rectangle can show nothing.
  if (clip.width <= 0 || clip.height <= 0) return false;
  const auto& vertices = r.mesh->vertices();
  if (vertices.empty()) return false;
  glm::vec3 low = vertices.front(), high = vertices.front();
  for (const glm::vec3& v : vertices) {
    low = glm::min(low, v);
    high = glm::max(high, v);
  }
  const glm::mat4 toClip = viewProjection * r.transform().localToWorld();
  // Starts inside out, so that the first corner sets both bounds.
  glm::vec2 screenLow(1e30f), screenHigh(-1e30f);
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of corner picks high or low on one axis: 5 is binary 101, so high x, low y, high z.
    const glm::vec3 p(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z);
    const glm::vec4 c = toClip * glm::vec4(p, 1.0f);
    // A corner level with or behind the camera has no usable projection, so the renderer counts as
    // showing.
    if (c.w <= 0.0f) return true;
    // From -1..1 to pixels: x = 0.5 at a width of 800 gives (0.25 + 0.5) * 800 = 600.
    const glm::vec2 screen = (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(width, height);
    screenLow = glm::min(screenLow, screen);
    screenHigh = glm::max(screenHigh, screen);
  }
  // Touching edges do not count: a clip from 100 to 150 rejects a box that starts at 150.
  return screenHigh.x > static_cast<float>(clip.x) && screenLow.x < static_cast<float>(clip.x + clip.width) &&
         screenHigh.y > static_cast<float>(clip.y) && screenLow.y < static_cast<float>(clip.y + clip.height);
}

}  // namespace

Result<std::unique_ptr<GlesReference>> GlesReference::record(const Engine& engine, int width, int height) {
  std::unique_ptr<GlesReference> reference(new GlesReference());
  reference->width_ = width;
  reference->height_ = height;
  Result<unsigned> vertex = compile(GL_VERTEX_SHADER, kVertexShader);
  if (!vertex) return failure(vertex.error());
  Result<unsigned> fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!fragment) return failure(fragment.error());
  reference->program_ = glCreateProgram();
  glAttachShader(reference->program_, *vertex);
  glAttachShader(reference->program_, *fragment);
  glLinkProgram(reference->program_);
  // The program keeps the attached shaders alive; this only drops them together with it.
  glDeleteShader(*vertex);
  glDeleteShader(*fragment);

  std::vector<const MeshRenderer*> renderers;
  std::vector<const MergedMeshes*> merges;
  std::vector<const Camera*> cameras;
  for (const SceneObject* root : engine.roots()) {
    collect(*root, renderers, merges);
    // Cameras that render into a texture are passed over, since only the display's framebuffer is
    // drawn.
    std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
      if (!o.activeSelf()) return;
      for (const Camera* c : o.getComponents<Camera>()) {
        if (c->enabled() && !c->targetTexture) cameras.push_back(c);
      }
      for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
    };
    walk(*root);
  }
  // Lower depths draw first, and cameras of equal depth keep their scene order.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  // One vertex array per mesh, shared by the passes.
  std::map<const Mesh*, std::pair<unsigned, int>> meshes;
  // Gives the vertex array and index count of a mesh, uploading it on the first request only. The
  // address is the key, so meshes with equal contents but separate objects are uploaded
  // separately.
  const auto upload = [&](const Mesh& mesh) -> std::pair<unsigned, int> {
    if (auto found = meshes.find(&mesh); found != meshes.end()) return found->second;
    GLuint array = 0;
    glGenVertexArrays(1, &array);
    reference->vertexArrays_.push_back(array);
    glBindVertexArray(array);
    const auto buffer = [&](GLenum target, const void* data, std::size_t bytes) {
      GLuint name = 0;
      glGenBuffers(1, &name);
      glBindBuffer(target, name);
      glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
      reference->buffers_.push_back(name);
    };
    buffer(GL_ARRAY_BUFFER, mesh.vertices().data(), mesh.vertices().size() * sizeof(glm::vec3));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Normals and colours are optional, and are used only when there is one for each vertex; a
    // shorter list would be read past its end.
    if (mesh.normals().size() == mesh.vertices().size()) {
      buffer(GL_ARRAY_BUFFER, mesh.normals().data(), mesh.normals().size() * sizeof(glm::vec3));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    if (mesh.colors().size() == mesh.vertices().size()) {
      buffer(GL_ARRAY_BUFFER, mesh.colors().data(), mesh.colors().size() * sizeof(glm::vec4));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    } else {
      // With the array off, the shader reads the constant white that drawFrame sets for attribute
      // 2.
      glDisableVertexAttribArray(2);
    }
    // The index buffer binding is stored in the vertex array, so this must come before the array
    // is unbound.
    buffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices().data(), mesh.indices().size() * sizeof(std::uint32_t));
    glBindVertexArray(0);
    return meshes[&mesh] = {array, static_cast<int>(mesh.indices().size())};
  };

  for (const Camera* camera : cameras) {
    Pass& pass = reference->passes_.emplace_back();
    pass.viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    pass.clearColour = camera->clearFlags == CameraClear::SolidColor;
    pass.background = camera->backgroundColor;
    // The map sorts by address, which says nothing about drawing order, so order keeps the pairs
    // as they were first met.
    std::map<std::pair<const Mesh*, const Material*>, std::vector<glm::mat4>> pairs;
    std::vector<std::pair<const Mesh*, const Material*>> order;
    for (const MergedMeshes* merge : merges) {
      for (const MergedMeshes::Piece& piece : merge->pieces()) {
        if (!camera->sees(piece.layer)) continue;
        const auto key = std::pair(piece.mesh.get(), piece.material.get());
        auto& models = pairs[key];
        // An empty list means the pair is new; the test must precede the push, or the pair would
        // never enter order.
        if (models.empty()) order.push_back(key);
        models.push_back(merge->transform().localToWorld());
      }
    }
    for (const MeshRenderer* r : renderers) {
      if (!r->mesh || r->mesh->indices().empty() || !r->sharedMaterial || !camera->sees(r->object().layer))
        continue;
      // The clip test dereferences the mesh, so it must follow the null check above.
      if (!showsInClip(*r, pass.viewProjection, width, height)) continue;
      const auto key = std::pair(r->mesh.get(), r->sharedMaterial.get());
      auto& models = pairs[key];
      if (models.empty()) order.push_back(key);
      models.push_back(r->transform().localToWorld());
    }
    // Opaque first, then blended in the scene's order, as the engine draws them.
    std::stable_partition(order.begin(), order.end(),
                          [](const auto& key) { return !key.second->transparent(); });
    for (const auto& key : order) {
      const auto [array, indexCount] = upload(*key.first);
      const std::vector<glm::mat4>& models = pairs[key];
      glBindVertexArray(array);
      GLuint instances = 0;
      // Instance lists differ between cameras. Two cameras seeing one pair share its vertex array
      // but get two instance buffers and two draws.
      glGenBuffers(1, &instances);
      glBindBuffer(GL_ARRAY_BUFFER, instances);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models.size() * sizeof(glm::mat4)), models.data(),
                   GL_STATIC_DRAW);
      reference->buffers_.push_back(instances);
      pass.draws.push_back({array, instances, indexCount, static_cast<int>(models.size()), key.second->color,
                            key.second->lit, key.second->transparent()});
    }
    glBindVertexArray(0);
  }
  return reference;
}

GlesReference::~GlesReference() {
  if (!vertexArrays_.empty())
    glDeleteVertexArrays(static_cast<GLsizei>(vertexArrays_.size()), vertexArrays_.data());
  if (!buffers_.empty()) glDeleteBuffers(static_cast<GLsizei>(buffers_.size()), buffers_.data());
  // Still 0 if recording failed before the program was created.
  if (program_) glDeleteProgram(program_);
}

void GlesReference::drawFrame() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  glUseProgram(program_);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Clockwise triangles face the viewer here, the reverse of GL's default; the other winding would
  // cull the visible sides.
  glFrontFace(GL_CW);
  glDisable(GL_SCISSOR_TEST);
  const GLint viewProjection = glGetUniformLocation(program_, "viewProjection");
  const GLint colour = glGetUniformLocation(program_, "colour");
  const GLint lit = glGetUniformLocation(program_, "lit");
  drawCalls_ = 0;
  for (const Pass& pass : passes_) {
    // glClear obeys the depth mask, which a blended draw in the previous pass or frame may have
    // left off.
    glDepthMask(GL_TRUE);
    if (pass.clearColour) {
      glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      // Without a background, the camera draws over the colours already there, but its depths
      // start afresh.
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    glUniformMatrix4fv(viewProjection, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
    for (const Draw& draw : pass.draws) {
      glBindVertexArray(draw.vertexArray);
      glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
      // One vertex array per mesh, so the pair's instances are pointed at here.
      glBindBuffer(GL_ARRAY_BUFFER, draw.instanceBuffer);
      // Each matrix column is one vec4 attribute, at byte offsets 0, 16, 32 and 48 of a 64-byte
      // stride. The divisor of 1 advances it per instance rather than per vertex.
      for (int column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(4 + column);
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<const void*>(sizeof(glm::vec4) * column));
        glVertexAttribDivisor(4 + column, 1);
      }
      glUniform4fv(colour, 1, glm::value_ptr(draw.colour));
      glUniform1i(lit, draw.lit ? 1 : 0);
      // Blended surfaces are tested against depth but do not write it, so they do not hide what is
      // drawn after them.
      if (draw.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
      glDrawElementsInstanced(GL_TRIANGLES, draw.indexCount, GL_UNSIGNED_INT, nullptr, draw.instances);
      ++drawCalls_;
    }
  }
  glBindVertexArray(0);
  unsigned char pixel[4];
  // The pixel cannot be returned until the draws that affect it are done, so the frame's time
  // includes the rasterising and not just the submission.
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

}  // namespace bloc
