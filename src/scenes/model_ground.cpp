#include "scenes/model_ground.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <memory>

#include "camera/render_color.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture.h"
#include "platform/render/texture.h"
#include "play/game_manager.h"

namespace bloc {
namespace {

// A round soft spot: dark in the middle, gone at the rim, with no hard edge anywhere.
std::shared_ptr<Texture> softSpot() {
  constexpr int kSide = 64;
  Picture picture(kSide, kSide, 4);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const glm::vec2 p = (glm::vec2(x, y) + 0.5f) / (kSide * 0.5f) - 1.0f;
      const float r = std::min(std::sqrt(p.x * p.x + p.y * p.y), 1.0f);
      // Full under the model's footprint (about 0.6 of the radius), fading smoothly to nothing.
      const float t = std::clamp((r - 0.45f) / 0.55f, 0.0f, 1.0f);
      const float fade = 1.0f - t * t * (3.0f - 2.0f * t);
      picture.setPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(fade * 255.0f)});
    }
  }
  return std::make_shared<Texture>(std::move(picture));
}

// The quad lies flat: facing up, so a camera above sees its front.
std::shared_ptr<Mesh> groundQuad() {
  auto mesh = std::make_shared<Mesh>();
  mesh->setVertices({{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}});
  mesh->setNormals(std::vector<glm::vec3>(4, glm::vec3(0, 1, 0)));
  mesh->setUvs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh->setIndices({0, 1, 2, 0, 2, 3});
  return mesh;
}

// A backdrop from a deeper blue overhead to a pale haze at the horizon, far behind everything
// the camera sees at its widest zoom; it moves with the camera.
ShowsOverSky* addSky(SceneObject& view, ShowsOverSky rule) {
  constexpr glm::vec4 kOverhead{0.70f, 0.85f, 0.98f, 1.0f};
  constexpr glm::vec4 kHaze{0.93f, 0.96f, 1.0f, 1.0f};
  const auto* camera = view.getComponent<Camera>();
  if (!camera) return nullptr;
  auto mesh = std::make_shared<Mesh>(*Mesh::quad());
  std::vector<glm::vec4> colours;
  for (const glm::vec3& v : mesh->vertices()) colours.push_back(v.y > 0.0f ? kOverhead : kHaze);
  mesh->setColors(std::move(colours));
  SceneObject& sky = view.createChild("Sky");
  const float distance = camera->farClipPlane * 0.9f;
  // Tall enough for a view 110 degrees high, wide enough for one three times as wide.
  const float height = 2.0f * distance * std::tan(glm::radians(55.0f));
  sky.transform().setLocalPosition({0.0f, 0.0f, distance});
  sky.transform().setLocalScale({height * 3.0f, height, 1.0f});
  // The quad shows its front to -z: to the camera.
  sky.addComponent<MeshRenderer>(std::move(mesh), std::make_shared<Material>(glm::vec4(1.0f), false));
  return &sky.addComponent<ShowsOverSky>(rule);
}

}  // namespace

const Bounds& ContactShadow::boundsOf(const Mesh& mesh) {
  CachedBounds& cached = meshBounds_[&mesh];
  if (cached.version != mesh.version()) {
    cached.bounds = meshBounds(mesh);
    cached.version = mesh.version();
  }
  return cached.bounds;
}

void ContactShadow::lateUpdate() {
  auto* drawn = getComponent<MeshRenderer>();
  if (!drawn) return;
  if (!model) {
    drawn->setEnabled(false);
    return;
  }
  // Everything that shows, as a box in the model's own frame.
  const glm::mat4 toModel = glm::inverse(model->transform().localToWorld());
  glm::vec3 low(FLT_MAX);
  glm::vec3 high(-FLT_MAX);
  for (const MeshRenderer* part : model->getComponentsInChildren<MeshRenderer>()) {
    if (!part->enabled() || !part->mesh || !part->sharedMaterial) continue;
    const Bounds& box = boundsOf(*part->mesh);
    const glm::mat4 toFrame = toModel * part->transform().localToWorld();
    // The box around the part's turned box: its centre carried over, its half-size spread
    // by the turn's absolute values.
    const glm::vec3 centre(toFrame * glm::vec4(box.center(), 1.0f));
    const glm::mat3 turn(toFrame);
    const glm::vec3 half = glm::mat3(glm::abs(turn[0]), glm::abs(turn[1]), glm::abs(turn[2])) * box.extents();
    low = glm::min(low, centre - half);
    high = glm::max(high, centre + half);
  }
  const bool something = low.x <= high.x;
  shown_ = something ? std::min(1.0f, shown_ + engine().deltaTime() / std::max(fadeSeconds, 1e-3f)) : 0.0f;
  drawn->setEnabled(something && (!onlyOverSky || onlyOverSky->overSky()));
  if (auto* colour = getComponent<RenderColor>()) {
    glm::vec4 c = colour->color();
    c.a = strength * shown_;
    colour->setColor(c);
  }
  if (!something) return;
  const glm::vec3 size = high - low;
  const float across = std::max(size.x, size.z) * (1.0f + spread);
  const glm::vec3 under{(low.x + high.x) * 0.5f, low.y - drop, (low.z + high.z) * 0.5f};
  const Transform& frame = model->transform();
  transform().setPosition(glm::vec3(frame.localToWorld() * glm::vec4(under, 1.0f)));
  transform().setRotation(frame.rotation());
  // Round under a square footprint, oval under a long one.
  const glm::vec3 scale = frame.lossyScale();
  transform().setLocalScale({std::max(size.x * (1.0f + spread), across * 0.6f) * scale.x, 1.0f,
                             std::max(size.z * (1.0f + spread), across * 0.6f) * scale.z});
}

bool ShowsOverSky::overSky() const { return !camera || camera->backgroundColor == sky; }

void ShowsOverSky::lateUpdate() {
  auto* drawn = getComponent<MeshRenderer>();
  if (!drawn) return;
  // Only what it hid itself comes back.
  if (!overSky() && drawn->enabled()) {
    drawn->setEnabled(false);
    hid_ = true;
  } else if (overSky() && hid_) {
    drawn->setEnabled(true);
    hid_ = false;
  }
}

void dressModelView(Engine& engine, GameManager& game) {
  SceneObject* lightObject = engine.find("Light");
  if (Light* sun = lightObject ? lightObject->getComponent<Light>() : nullptr) {
    // A cool bright sky above, a warm dim ground below.
    sun->ambientColor = {0.95f, 0.98f, 1.0f};
    sun->ambientGroundColor = glm::vec3(0.62f, 0.56f, 0.52f);
  }
  if (game.material) game.material->edgeLines = 0.28f;
  ShowsOverSky rule;
  rule.camera = game.getComponent<Camera>();
  if (rule.camera) rule.sky = rule.camera->backgroundColor;
  ShowsOverSky* sky = addSky(game.object(), rule);

  SceneObject& ground = engine.createObject("Ground Shadow");
  auto shade = std::make_shared<Material>(glm::vec4(0.10f, 0.16f, 0.28f, 0.0f), false);
  shade->texture = softSpot();
  ground.addComponent<MeshRenderer>(groundQuad(), shade);
  ground.addComponent<RenderColor>();
  ContactShadow& contact = ground.addComponent<ContactShadow>();
  contact.model = game.character;
  // Pictures of the model are taken on white, without its sky and its ground.
  if (sky) contact.onlyOverSky = *sky;
}

}  // namespace bloc
