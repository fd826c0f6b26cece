#include "house_pictures.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/headless.h"
#include "platform/render/light.h"

namespace bloc::houses {
namespace {

constexpr float kFieldOfView = 30.0f;
// The houses lean back towards the camera themselves, so it stands level with them, as in play.
constexpr float kElevation = 0.0f;
const glm::vec4 kBackground{0.93f, 0.94f, 0.96f, 1.0f};

// The model's own colour, faded: much less saturated and lighter, so fifty tiles still tell
// their houses apart, while a finished model's full-colour picture stands out among them.
glm::vec4 muted(glm::vec4 colour) {
  const glm::vec3 rgb(colour);
  const float lightness = glm::dot(rgb, glm::vec3(0.3f, 0.59f, 0.11f));
  const glm::vec3 faded = glm::mix(glm::vec3(lightness), rgb, 0.45f);
  return {glm::mix(faded, glm::vec3(1.0f), 0.45f), 1.0f};
}

// Half the width of the model's parts around its root: a sphere that holds it however it turns.
float reach(const AuthoringModel& model) {
  float radius = 0.0f;
  for (const AuthoringGroup& group : model.groups)
    for (const AuthoringPart& part : group.parts) {
      const float size = part.mesh == 6 ? 1.0f : glm::length(part.scale) * (part.mesh == 4 ? 1.0f : 0.5f);
      radius = std::max(radius, glm::length(part.position) + size);
    }
  return radius;
}

void addCameraAndLight(Engine& engine, glm::vec3 target, float distance) {
  const float up = glm::radians(kElevation);
  SceneObject& camera = engine.createObject("Camera");
  camera.transform().setPosition(target + glm::vec3(0.0f, std::sin(up), -std::cos(up)) * distance);
  camera.transform().lookAt(target);
  Camera& view = camera.addComponent<Camera>();
  view.fieldOfView = kFieldOfView;
  view.backgroundColor = kBackground;
  view.farClipPlane = distance * 4.0f;
  SceneObject& sun = engine.createObject("Light");
  sun.transform().setPosition(target + glm::vec3(-1.0f, 2.0f, -1.2f));
  sun.transform().lookAt(target);
  Light& light = sun.addComponent<Light>();
  light.intensity = 0.75f;
  light.ambientIntensity = 0.5f;
}

Status place(AuthoringModel model, glm::vec3 at, Look look, Engine& engine) {
  model.position = at;
  if (look == Look::Muted)
    for (AuthoringGroup& group : model.groups)
      for (AuthoringPart& part : group.parts) part.colour = muted(part.colour);
  Result<AuthoringObjects> built = buildAuthoringScene(model, engine);
  if (!built) return failure(built.error());
  return success();
}

}  // namespace

Status renderHouse(const AuthoringModel& model, Look look, int size, const std::filesystem::path& file) {
  Engine engine;
  if (Status placed = place(model, glm::vec3(0.0f), look, engine); !placed) return placed;
  const float distance = reach(model) / std::sin(glm::radians(kFieldOfView) * 0.5f) * 0.78f;
  addCameraAndLight(engine, glm::vec3(0.0f), distance);
  return renderFramesToPng(engine, 1, file, size, size);
}

Status renderRow(const std::vector<AuthoringModel>& models, int width, int height,
                 const std::filesystem::path& file) {
  Engine engine;
  float x = 0.0f, tallest = 0.0f;
  std::vector<float> centres;
  for (const AuthoringModel& model : models) {
    const float r = reach(model) * 0.7f;
    centres.push_back(x + r);
    x += 2.0f * r;
    tallest = std::max(tallest, r);
  }
  for (std::size_t m = 0; m < models.size(); ++m) {
    if (Status placed = place(models[m], {centres[m] - x * 0.5f, 0.0f, 0.0f}, Look::Colour, engine); !placed)
      return placed;
  }
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const float half = std::tan(glm::radians(kFieldOfView) * 0.5f);
  const float distance = std::max(x * 0.5f / (half * aspect), tallest / half) * 1.02f;
  addCameraAndLight(engine, glm::vec3(0.0f), distance);
  return renderFramesToPng(engine, 1, file, width, height);
}

}  // namespace bloc::houses
