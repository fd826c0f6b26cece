/*
 * Draws a reflected picture of the scene for the camera about to draw this object and hands it to
 * the object's material. onWillRenderObject copies that camera's settings to a disabled one from
 * createMirrorObjects, reflects its view, clips it at the mirror plane and renders. The texture
 * and the mirror cameras are kept between frames until onDisable releases them. s_InsideRendering
 * is shared by all mirrors, so a reflection never sets off another one.
 */
#include "camera/mirror_reflection_script.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace bloc {
namespace {

constexpr const char* kTextureProperty = "_ReflectionTex";

// Mirrors points in the plane n . x + d = 0 (n of unit length).
glm::mat4 reflectionMatrix(glm::vec4 plane) {
  const glm::vec3 n(plane);
  glm::mat4 m(1.0f);
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) m[column][row] -= 2.0f * n[column] * n[row];
  }
  // For the plane y = 1, n is (0, 1, 0) and w is -1, so the shift is +2 and a point at height 3
  // lands at -1.
  for (int row = 0; row < 3; ++row) m[3][row] = -2.0f * plane.w * n[row];
  return m;
}

// The plane through `point` with `normal`, in the camera space of `worldToCamera`, facing
// the side that stays visible.
glm::vec4 cameraSpacePlane(const glm::mat4& worldToCamera, glm::vec3 point, glm::vec3 normal) {
  const glm::vec3 at(worldToCamera * glm::vec4(point, 1.0f));
  // A w of 0 leaves the camera's translation out of the normal, while the point above needs it and
  // has a w of 1.
  const glm::vec3 facing = glm::normalize(glm::vec3(worldToCamera * glm::vec4(normal, 0.0f)));
  return {facing, -glm::dot(at, facing)};
}

}  // namespace

void MirrorReflectionScript::onWillRenderObject(const Camera& camera) {
  auto* renderer = getComponent<MeshRenderer>();
  if (!isActiveAndEnabled() || !renderer || !renderer->isActiveAndEnabled() || !renderer->sharedMaterial)
    return;
  if (s_InsideRendering) return;
  if (m_TextureSize <= 0) {
    if (!warned_) {
      Log::error("The mirror \"" + object().name() + "\" has a texture size of " +
                 std::to_string(m_TextureSize) + "; it shows no reflection");
    }
    warned_ = true;
    return;
  }
  // The flag is static, so any return added between here and the reset at the end would stop every
  // mirror from drawing.
  s_InsideRendering = true;

  Camera& mirror = createMirrorObjects(camera);
  const glm::vec3 pos = transform().position();
  const glm::vec3 normal = transform().up();
  // The count is global, so it is saved here and put back right after the render; otherwise the
  // main picture would lose its per-pixel lights too.
  const int oldPixelLights = Light::pixelLightCount;
  if (m_DisablePixelLights) Light::pixelLightCount = 0;

  mirror.clearFlags = camera.clearFlags;
  mirror.backgroundColor = camera.backgroundColor;
  mirror.fieldOfView = camera.fieldOfView;
  mirror.nearClipPlane = camera.nearClipPlane;
  mirror.farClipPlane = camera.farClipPlane;
  mirror.orthographic = camera.orthographic;
  mirror.orthographicSize = camera.orthographicSize;

  // The scene seen in the mirror is the scene mirrored, seen by the camera itself.
  const float d = -glm::dot(normal, pos) - m_ClipPlaneOffset;
  // The offset moves the mirror plane along the normal: for an upward normal at height 0 and an
  // offset of 0.07, d is -0.07 and an eye at height 2 goes to -1.86.
  const glm::mat4 reflection = reflectionMatrix({normal, d});
  const glm::vec3 eye = camera.transform().position();
  mirror.transform().setPosition(glm::vec3(reflection * glm::vec4(eye, 1.0f)));
  const glm::vec3 angles = camera.transform().eulerAngles();
  mirror.transform().setEulerAngles({-angles.x, angles.y, angles.z});
  // Points are reflected first and then seen through the original view. A reflection flips
  // handedness, which a position and angles cannot express, so the matrix is set outright.
  mirror.setWorldToCameraMatrix(camera.worldToCameraMatrix() * reflection);
  // Nothing on the far side of the mirror may show in it.
  const glm::vec4 clip =
      cameraSpacePlane(mirror.worldToCameraMatrix(), pos + normal * m_ClipPlaneOffset, normal);
  // The clip plane is in the mirror camera's own space, so the view matrix must be set before it
  // is computed.
  mirror.setProjectionMatrix(camera.calculateObliqueMatrix(clip));
  // The mirror layer's bit is cleared whatever m_ReflectLayers holds.
  mirror.cullingMask = ~(1u << kMirrorLayer) & m_ReflectLayers;
  mirror.targetTexture = m_ReflectionTexture;
  mirror.render();

  if (m_DisablePixelLights) Light::pixelLightCount = oldPixelLights;
  if (renderer->sharedMaterial->renderTextureProperty == kTextureProperty) {
    renderer->sharedMaterial->renderTexture = m_ReflectionTexture;
  }
  s_InsideRendering = false;
}

Camera& MirrorReflectionScript::createMirrorObjects(const Camera& source) {
  // A change of size makes a new texture, and the mirror cameras already there are pointed at it
  // so none keeps the old one.
  if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
    m_ReflectionTexture = std::make_shared<RenderTarget>(m_TextureSize, m_TextureSize);
    m_OldReflectionTextureSize = m_TextureSize;
    for (auto& [from, mirror] : m_ReflectionCameras) {
      if (mirror) mirror->targetTexture = m_ReflectionTexture;
    }
  }
  // A camera seen for the first time gets an empty entry here, filled just below. Its address
  // serves only as a key and is never dereferenced.
  Ref<Camera>& mirror = m_ReflectionCameras[&source];
  if (!mirror) {
    SceneObject& holder = engine().createObject("Mirror Refl Camera " + object().name());
    Camera& made = holder.addComponent<Camera>();
    // Drawn only from here, never among the frame's cameras.
    made.setEnabled(false);
    mirror = made;
  }
  return *mirror;
}

void MirrorReflectionScript::onDisable() {
  RenderWatcher::onDisable();
  // The material is shared and may by now show another texture, so it is cleared only if it still
  // holds this mirror's. The comparison needs m_ReflectionTexture and must come before its reset.
  if (auto* renderer = getComponent<MeshRenderer>();
      renderer && renderer->sharedMaterial &&
      renderer->sharedMaterial->renderTexture == m_ReflectionTexture) {
    renderer->sharedMaterial->renderTexture = nullptr;
  }
  m_ReflectionTexture = nullptr;
  m_OldReflectionTextureSize = 0;
  for (auto& [from, mirror] : m_ReflectionCameras) {
    // Each mirror camera sits on an object made just for it, so the whole object goes.
    if (mirror) engine().destroy(mirror->object());
  }
  m_ReflectionCameras.clear();
}

}  // namespace bloc
