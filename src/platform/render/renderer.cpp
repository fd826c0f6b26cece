/*
 * Draws one frame with OpenGL into an offscreen screen target, then copies that to the window's
 * framebuffer. render tells the watchers, settles the merged meshes and takes the cameras by
 * depth. For each camera drawInto binds and clears the target, and drawCamera gathers the visible
 * instances into batches_, uploads them to one buffer and draws them batch by batch. renderNow
 * enters the same path from inside a frame, through the pointer that render sets while its
 * watchers and cameras run. create needs a live GL context, and GL objects are used only while
 * that context lives.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/internal/batches.h"
#include "platform/render/internal/culling.h"
#include "platform/render/internal/live_list.h"
#include "platform/render/internal/mesh_gpu.h"
#include "platform/render/internal/shader_program.h"
#include "platform/render/internal/target_gpu.h"
#include "platform/render/internal/texture_gpu.h"
#include "platform/render/light.h"
#include "platform/render/merged_meshes.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/render/render_watcher.h"
#include "platform/render/screen_capture.h"

namespace bloc {
namespace {

constexpr GLsizei kInstanceStride = sizeof(InstanceData);

// The light in the uniforms' terms; without a light, lit materials come out as their colour.
struct Lighting {
  glm::vec3 towardsLight{0.0f, 1.0f, 0.0f};
  glm::vec3 color{0.0f};
  glm::vec3 ambient{1.0f};
  glm::vec3 ambientGround{1.0f};
  float specular = 0.0f;
  float shininess = 1.0f;
};

// The first listed light of this engine is used and later ones are ignored. Its direction is
// negated because forward() is the way the light travels, while the uniform wants the way towards
// it. Without a ground colour both ambients are equal.
Lighting lightingOf(const Engine& engine) {
  for (const Light* light : liveLights().items()) {
    if (&light->engine() != &engine) continue;
    const glm::vec3 ambient = light->ambientColor * light->ambientIntensity;
    const float specular = Light::pixelLightCount > 0 ? light->specularIntensity : 0.0f;
    return {-glm::normalize(light->transform().forward()),
            light->color * light->intensity,
            ambient,
            light->ambientGroundColor ? *light->ambientGroundColor * light->ambientIntensity : ambient,
            specular,
            light->shininess};
  }
  return {};
}

// Whether the renderer would draw the watcher's object for this camera.
bool drawsWatched(const RenderWatcher& watcher, const Camera& camera, const glm::mat4& viewProjection,
                  glm::ivec2 target) {
  if (!camera.sees(watcher.object().layer)) return false;
  const auto* renderer = watcher.getComponent<MeshRenderer>();
  if (!renderer || !renderer->isActiveAndEnabled() || !renderer->mesh || !renderer->sharedMaterial)
    return false;
  // The same visibility test as in drawCamera. merged() is not asked here, so a watcher on a
  // merged renderer is still told.
  return !drawsNothing(viewProjection * renderer->transform().localToWorld(),
                       gpuOf(*renderer->mesh).bounds(*renderer->mesh), renderer->clipRect, target);
}

// Null outside the watcher and camera part of render, which is what makes renderNow refuse a call
// at other times.
Renderer*& drawingNow() {
  static Renderer* renderer = nullptr;
  return renderer;
}

}  // namespace

Renderer::Renderer(Display& display) : display_(display), screen_(display.width(), display.height()) {}

Renderer::~Renderer() {
  ScreenCapture::detach(*this);
  // The buffer's name has a meaning only in the context it was made in, so nothing is deleted once
  // that context has gone.
  if (gl::isLive(context_)) glDeleteBuffers(1, &instanceBuffer_);
}

Result<std::unique_ptr<Renderer>> Renderer::create(Display& display) {
  if (!gl::isLive(gl::liveContext())) return failure("The renderer needs an open display");
  Result<std::unique_ptr<ShaderProgram>> program = ShaderProgram::build();
  if (!program) return failure(program.error());
  // Made only after the shader program has built, so a failed create never attaches a renderer to
  // ScreenCapture.
  std::unique_ptr<Renderer> renderer(new Renderer(display));
  renderer->program_ = std::move(*program);
  renderer->batches_ = std::make_unique<BatchList>();
  renderer->context_ = gl::liveContext();
  glGenBuffers(1, &renderer->instanceBuffer_);
  ScreenCapture::attach(*renderer);
  return renderer;
}

void Renderer::render(Engine& engine) {
  stats_ = {};
  // The statistics are cleared first, so a frame skipped for want of a context reports zeros.
  if (!gl::isLive(context_)) return;
  screen_.resize(display_.width(), display_.height());
  const int samples = display_.multisamples();

  // All this state is set anew each frame, because the overlay of the frame before may have
  // changed any of it. A scissor left on would also cut off the clear below.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_SCISSOR_TEST);
  // Meshes without colours or texture coordinates read these.
  glVertexAttrib4f(kColorAttribute, 1.0f, 1.0f, 1.0f, 1.0f);
  glVertexAttrib2f(kUvAttribute, 0.0f, 0.0f);

  // With no camera, the screen is black.
  TargetGpu& screen = gpuOf(screen_);
  screen.bindForDrawing(screen_.width(), screen_.height(), samples);
  glClearColor(0, 0, 0, 1);
  // glClear obeys the depth mask: with writing off, the old depths would stay.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Taken before the watchers run, so a camera that one of them enables joins with the next frame.
  std::vector<const Camera*> cameras;
  for (const Camera* camera : liveCameras().items()) {
    if (&camera->engine() == &engine) cameras.push_back(camera);
  }
  // Cameras of equal depth keep their listed order: depths 1, 0, 1 draw as second, first, third.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  drawingNow() = this;
  engine_ = &engine;
  const std::vector<RenderWatcher*> watchers = liveRenderWatchers().items();
  for (RenderWatcher* watcher : watchers) {
    // A watcher told earlier in this loop may have destroyed or disabled this one, so each entry
    // is checked when its turn comes.
    if (!watcher->destroyed() && &watcher->engine() == &engine && watcher->isActiveAndEnabled()) {
      watcher->onWillRenderFrame();
    }
  }
  // After the watchers, which may still change what is drawn.
  for (MergedMeshes* merge : liveMergedMeshes().items()) {
    if (&merge->engine() == &engine) merge->prepare();
  }
  for (const Camera* camera : cameras) {
    // Must be over before drawInto starts: a watcher may render another camera, which refills
    // batches_ and the instance buffer and binds another target.
    tellWatchers(engine, *camera);
    drawInto(engine, *camera);
  }
  // From here on renderNow returns false, also for calls made by the overlay.
  drawingNow() = nullptr;
  engine_ = nullptr;
  if (overlay_) {
    // The last camera may have left another target bound.
    screen.bindForDrawing(screen_.width(), screen_.height(), samples);
    overlay_();
    // Blits obey the scissor.
    glDisable(GL_SCISSOR_TEST);
  }
  screen.resolve();

  screen.bindForReading();
  // Framebuffer 0 is the window's own. Both rectangles have the same size, so pixels are copied
  // one to one.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, screen_.width(), screen_.height(), 0, 0, screen_.width(), screen_.height(),
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // With no vertex array bound, GL calls made outside the renderer cannot alter one by accident.
  glBindVertexArray(0);
}

void Renderer::drawInto(Engine& engine, const Camera& camera) {
  const RenderTarget& target = camera.targetTexture ? *camera.targetTexture : screen_;
  TargetGpu& gpu = gpuOf(target);
  gpu.bindForDrawing(target.width(), target.height(), display_.multisamples());
  glDepthMask(GL_TRUE);
  if (camera.clearFlags == CameraClear::SolidColor) {
    const glm::vec4 c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // The colours stay, so this camera draws over what earlier ones left in the target, while the
    // cleared depth keeps their shapes from hiding its own.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  drawCamera(engine, camera);
  // A target's picture is ready for the materials of the cameras after it; the screen's waits
  // for the overlay.
  if (&target != &screen_) gpu.resolve();
}

void Renderer::tellWatchers(Engine& engine, const Camera& camera) {
  const glm::mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const glm::ivec2 target{camera.pixelWidth(), camera.pixelHeight()};
  // A watcher may enable or disable others while it is told; the list is taken first.
  const std::vector<RenderWatcher*> watchers = liveRenderWatchers().items();
  for (RenderWatcher* watcher : watchers) {
    if (watcher->destroyed() || &watcher->engine() != &engine || !watcher->isActiveAndEnabled()) continue;
    if (drawsWatched(*watcher, camera, viewProjection, target)) watcher->onWillRenderObject(camera);
  }
}

// Draws nothing and returns false unless a frame of the camera's own engine is under way and the
// camera has a targetTexture, so the screen is never drawn into from here. The watchers are told
// for this camera too, so calls can nest.
bool Renderer::renderNow(const Camera& camera) {
  Renderer* self = drawingNow();
  if (!self || !self->engine_ || &camera.engine() != self->engine_ || !camera.targetTexture) return false;
  self->tellWatchers(*self->engine_, camera);
  self->drawInto(*self->engine_, camera);
  return true;
}

void Renderer::drawCamera(Engine& engine, const Camera& camera) {
  BatchList& batches = *batches_;
  batches.clear();
  const glm::mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const RenderTarget& target = camera.targetTexture ? *camera.targetTexture : screen_;
  const glm::ivec2 targetSize{target.width(), target.height()};
  for (const MeshRenderer* renderer : liveMeshRenderers().items()) {
    // Merged renderers are left out because their triangles come with the pieces below; taking
    // both would draw them twice.
    if (&renderer->engine() != &engine || !renderer->mesh || !renderer->sharedMaterial || renderer->merged())
      continue;
    if (!camera.sees(renderer->object().layer)) continue;
    const glm::mat4& model = renderer->transform().localToWorld();
    if (drawsNothing(viewProjection * model, gpuOf(*renderer->mesh).bounds(*renderer->mesh),
                     renderer->clipRect, targetSize)) {
      continue;
    }
    batches.add(*renderer->mesh, *renderer->sharedMaterial, model, renderer->sortingOrder,
                renderer->clipRect);
  }
  for (const MergedMeshes* merge : liveMergedMeshes().items()) {
    if (&merge->engine() != &engine) continue;
    const glm::mat4& model = merge->transform().localToWorld();
    // All pieces share the merge's transform, but each has its own layer and bounds, so each is
    // tested by itself.
    for (const MergedMeshes::Piece& piece : merge->pieces()) {
      if (!camera.sees(piece.layer) ||
          drawsNothing(viewProjection * model, gpuOf(*piece.mesh).bounds(*piece.mesh), std::nullopt,
                       targetSize)) {
        continue;
      }
      batches.add(*piece.mesh, *piece.material, model);
    }
  }
  for (const ParticleBurst* burst : liveParticleBursts().items()) {
    if (&burst->engine() != &engine || !burst->material || !camera.sees(burst->object().layer)) continue;
    const Mesh& mesh = *burst->drawnMesh();
    for (const Particle& p : burst->particles()) {
      // The burst's own transform is not applied, so particle positions count as world positions.
      // Scaling acts first, then the move: with size 0.5 at (1, 2, 3) the mesh point (1, 1, 1)
      // lands on (1.5, 2.5, 3.5).
      const glm::mat4 at = glm::translate(glm::mat4(1.0f), p.position);
      batches.add(mesh, *burst->material, glm::scale(at, glm::vec3(p.currentSize())));
    }
  }
  const glm::vec3 eye = camera.transform().position();
  // A mirrored view turns every face round.
  const bool viewMirrored = glm::determinant(glm::mat3(camera.worldToCameraMatrix())) < 0.0f;
  // Needed before ordered() and instances() are read; the eye and the forward direction give the
  // distances for the blended groups.
  batches.order(eye, camera.transform().forward());
  if (batches.ordered().empty()) return;

  const auto& instances = batches.instances();
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Gives the buffer new storage for each camera, so draws already issued for an earlier one keep
  // their own data.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
               instances.data(), GL_STREAM_DRAW);

  program_->use();
  const ShaderProgram::Uniforms& u = program_->uniforms();
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(u.cameraPosition, 1, glm::value_ptr(eye));
  const Lighting light = lightingOf(engine);
  glUniform3fv(u.lightDirection, 1, glm::value_ptr(light.towardsLight));
  glUniform3fv(u.lightColor, 1, glm::value_ptr(light.color));
  glUniform3fv(u.ambient, 1, glm::value_ptr(light.ambient));
  glUniform3fv(u.ambientGround, 1, glm::value_ptr(light.ambientGround));
  glUniform2f(u.viewport, static_cast<float>(targetSize.x), static_cast<float>(targetSize.y));
  glUniform1f(u.specular, light.specular);
  glUniform1f(u.shininess, light.shininess);
  // The sampler reads texture unit 0, the unit made active on the next line, where the batches
  // bind their textures.
  glUniform1i(u.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  for (const Batch* batch : batches.ordered()) {
    MeshGpu& mesh = gpuOf(*batch->mesh);
    // A mesh that cannot be bound or has no triangles is skipped before it touches the statistics.
    if (!mesh.bind(*batch->mesh) || mesh.indexCount() == 0) continue;
    const Material& material = *batch->material;
    // A render texture takes precedence. If its colour texture cannot be bound, the batch draws
    // untextured and does not fall back to material.texture.
    const bool textured = material.renderTexture
                              ? gpuOf(*material.renderTexture).bindColorTexture()
                              : material.texture && gpuOf(*material.texture).bind(*material.texture);
    glUniform1i(u.screenUv, textured && material.renderTexture && material.screenSpaceTexture ? 1 : 0);
    glUniform4fv(u.color, 1, glm::value_ptr(material.color));
    glUniform1f(u.edgeLines, material.edgeLines);
    glUniform1i(u.meshEdges, mesh.hasEdgeDistances() ? 1 : 0);
    // The box is sent only for a mesh without edge distances of its own. Other batches leave the
    // old values in the uniforms, with meshEdges at 1 or edgeLines not above zero.
    if (material.edgeLines > 0.0f && !mesh.hasEdgeDistances()) {
      const Bounds& box = mesh.bounds(*batch->mesh);
      glUniform3fv(u.boundsMin, 1, glm::value_ptr(box.min));
      glUniform3fv(u.boundsMax, 1, glm::value_ptr(box.max));
    }
    glUniform1i(u.lit, material.lit ? 1 : 0);
    glUniform1i(u.textured, textured ? 1 : 0);
    glUniform2fv(u.textureOffset, 1, glm::value_ptr(material.textureOffset));
    if (material.transparent()) {
      glEnable(GL_BLEND);
      // Blended surfaces are still tested against the depth of opaque ones but leave no depth
      // themselves, so they do not hide blended surfaces drawn after them.
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    if (batch->clip) {
      glEnable(GL_SCISSOR_TEST);
      // glScissor refuses a negative size and would keep the previous rectangle. A width of -5
      // becomes 0, which lets no pixel through.
      glScissor(batch->clip->x, batch->clip->y, std::max(batch->clip->width, 0),
                std::max(batch->clip->height, 0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // Front faces wind clockwise on screen; a mirroring transform turns them round.
    glFrontFace(batch->mirrored != viewMirrored ? GL_CCW : GL_CW);
    // Attribute pointers remember the buffer bound when they are set, so the instance buffer must
    // be bound before pointInstances.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto count = static_cast<GLsizei>(batch->models.size());
    if (batching_) {
      // The draw call counts its instances from 0, so the pointers themselves are moved to the
      // batch's first entry.
      pointInstances(batch->first);
      glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount(), GL_UNSIGNED_INT, nullptr, count);
      ++stats_.drawCalls;
    } else {
      // The same picture with one call for each instance: a batch of 30 adds 30 to drawCalls
      // instead of 1, while the other counts stay the same.
      for (GLsizei i = 0; i < count; ++i) {
        pointInstances(batch->first + static_cast<std::size_t>(i));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount(), GL_UNSIGNED_INT, nullptr, 1);
        ++stats_.drawCalls;
      }
    }
    stats_.instances += count;
    // Widened before multiplying: 100,000 vertices times 30,000 instances is 3,000,000,000, too
    // much for a 32-bit int.
    stats_.vertices += static_cast<std::int64_t>(batch->mesh->vertexCount()) * count;
    stats_.indices += static_cast<std::int64_t>(mesh.indexCount()) * count;
  }
  glDisable(GL_BLEND);
  // drawInto does not switch the scissor off itself, so a clip rectangle left on would limit the
  // next camera's clear.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
}

// Points the instance attributes of the bound vertex array at entry `first` of the bound buffer. A
// matrix attribute takes one location per column: four for the model, three for the normal matrix.
// The model lies at the start of InstanceData, so for first = 2 its column 3 begins at two strides
// plus 48 bytes.
void Renderer::pointInstances(std::size_t first) const {
  const std::size_t base = first * sizeof(InstanceData);
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(kModelAttribute + column, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          reinterpret_cast<const void*>(base + column * sizeof(glm::vec4)));
  }
  for (GLuint column = 0; column < 3; ++column) {
    glVertexAttribPointer(
        kNormalMatrixAttribute + column, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
        reinterpret_cast<const void*>(base + offsetof(InstanceData, normal) + column * sizeof(glm::vec3)));
  }
}

Picture Renderer::readPixels(RectInt rect) const { return screen_.readPixels(rect); }

Status Renderer::writeScreenPng(const std::filesystem::path& file) const { return screen_.savePng(file); }

}  // namespace bloc
