/*
 * Prepares what a catalogue picture is taken of. A parsed level becomes an AuthoringModel, whose
 * part colours can be muted; its reach gives the camera distance, and that places the camera and
 * light. Nothing is kept between calls: the objects made live in the engine, under the caller's
 * parent if one is given.
 */
#include "catalogue/model_picture.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "level/triple.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"

namespace bloc::model_picture {

// Pulls the colour 55% towards its own grey, then 45% towards white: pure red has lightness 0.3,
// fades to (0.615, 0.165, 0.165) and ends near (0.79, 0.54, 0.54). Alpha is forced to 1.
glm::vec4 muted(glm::vec4 colour) {
  const glm::vec3 rgb(colour);
  const float lightness = glm::dot(rgb, glm::vec3(0.3f, 0.59f, 0.11f));
  const glm::vec3 faded = glm::mix(glm::vec3(lightness), rgb, 0.45f);
  return {glm::mix(faded, glm::vec3(1.0f), 0.45f), 1.0f};
}

// An ordinary part of scale (1, 1, 1) at (3, 4, 0) reaches 5 plus half its diagonal, about 5.87.
// The model's rotation is left out, since turning about the root changes no distance.
float reach(const AuthoringModel& model) {
  float radius = 0.0f;
  for (const AuthoringGroup& group : model.groups)
    for (const AuthoringPart& part : group.parts) {
      // Shape 6 is a unit ball and shape 4 reaches past its box; the others fill theirs.
      const float size = part.mesh == 6 ? 1.0f : glm::length(part.scale) * (part.mesh == 4 ? 1.0f : 0.5f);
      radius = std::max(radius, glm::length(group.position + part.position) + size);
    }
  return radius * std::max({model.scale.x, model.scale.y, model.scale.z});
}

// The sine, not the tangent, makes the view's edges just touch the sphere. A reach of 1 gives
// about 3.86 at closeness 1 and 3.01 at 0.78.
float distanceFor(float reach, float closeness) {
  return reach / std::sin(glm::radians(kFieldOfView) * 0.5f) * closeness;
}

SceneObject& addCameraAndLight(Engine& engine, glm::vec3 target, float distance, SceneObject* parent) {
  // Level with the model: the models lean back towards the camera themselves, as in play.
  SceneObject& camera = engine.createObject("PictureCamera", parent);
  camera.transform().setPosition(target + glm::vec3(0.0f, 0.0f, -distance));
  camera.transform().lookAt(target);
  Camera& view = camera.addComponent<Camera>();
  view.fieldOfView = kFieldOfView;
  view.backgroundColor = kBackground;
  view.farClipPlane = distance * 4.0f;
  SceneObject& sun = engine.createObject("PictureLight", parent);
  sun.transform().setPosition(target + glm::vec3(-1.0f, 2.0f, -1.2f));
  sun.transform().lookAt(target);
  Light& light = sun.addComponent<Light>();
  light.intensity = 0.75f;
  light.ambientIntensity = 0.5f;
  return camera;
}

Result<AuthoringModel> modelOfLevel(const Model& level, std::string name) {
  AuthoringModel model;
  model.name = std::move(name);
  const auto triple = [](const LevelText& text, glm::vec3 fallback) {
    return parseTriple(text.view()).value_or(fallback);
  };
  model.rotation = triple(level.rot, glm::vec3(0.0f));
  model.scale = triple(level.sca, glm::vec3(1.0f));
  for (const Parent& parent : level.parent) {
    AuthoringGroup& group = model.groups.emplace_back();
    group.position = triple(parent.pos, glm::vec3(0.0f));
    for (const Child& child : parent.child) {
      // The sign is tested first, so the cast never sees a negative index. An unreadable triple or
      // colour falls back to a default, but a bad index refuses the whole level.
      if (child.col < 0 || static_cast<std::size_t>(child.col) >= level.col.size()) {
        return failure("a part has colour " + std::to_string(child.col) + " of a palette of " +
                       std::to_string(level.col.size()));
      }
      AuthoringPart& part = group.parts.emplace_back();
      part.mesh = child.mesh;
      part.colour =
          parseColour(level.col[static_cast<std::size_t>(child.col)].view()).value_or(glm::vec4(1.0f));
      part.position = triple(child.pos, glm::vec3(0.0f));
      part.rotation = triple(child.rot, glm::vec3(0.0f));
      part.scale = triple(child.sca, glm::vec3(1.0f));
    }
  }
  if (model.groups.empty()) return failure("the level has no groups");
  return model;
}

}  // namespace bloc::model_picture
