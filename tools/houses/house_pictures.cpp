/*
 * Turns house models into PNG files without a window. Both entry points start a fresh engine,
 * build their models into it through place(), work out how far back the camera must stand, add
 * camera and light, then render one frame. The first step that fails ends the call with its
 * status.
 */
#include "house_pictures.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "catalogue/model_picture.h"
#include "platform/core/engine.h"
#include "platform/render/headless.h"

namespace bloc::houses {
namespace {

using model_picture::addCameraAndLight;
using model_picture::kFieldOfView;
using model_picture::muted;
using model_picture::reach;

// Takes the model by value because it moves and recolours its own copy, so the caller can draw the
// same model again in another look.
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
  const float distance = model_picture::distanceFor(reach(model));
  addCameraAndLight(engine, glm::vec3(0.0f), distance);
  return renderFramesToPng(engine, 1, file, size, size);
}

Status renderRow(const std::vector<AuthoringModel>& models, int width, int height,
                 const std::filesystem::path& file) {
  Engine engine;
  float x = 0.0f, tallest = 0.0f;
  std::vector<float> centres;
  for (const AuthoringModel& model : models) {
    // Each house gets a slot 2r wide with its centre in the middle. Reaches of 10 and 20 give r of
    // 7 and 14, centres at 7 and 28, and a row 42 wide.
    const float r = reach(model) * 0.7f;
    centres.push_back(x + r);
    x += 2.0f * r;
    tallest = std::max(tallest, r);
  }
  for (std::size_t m = 0; m < models.size(); ++m) {
    // Taking off half the row's width centres it on the origin, so centres 7 and 28 become -14 and
    // 7.
    if (Status placed = place(models[m], {centres[m] - x * 0.5f, 0.0f, 0.0f}, Look::Colour, engine); !placed)
      return placed;
  }
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const float half = std::tan(glm::radians(kFieldOfView) * 0.5f);
  // At distance d the view reaches half * d up and half * aspect * d sideways, so the larger of
  // the two quotients fits both width and height, with 2% to spare.
  const float distance = std::max(x * 0.5f / (half * aspect), tallest / half) * 1.02f;
  addCameraAndLight(engine, glm::vec3(0.0f), distance);
  return renderFramesToPng(engine, 1, file, width, height);
}

}  // namespace bloc::houses
