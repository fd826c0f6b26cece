#pragma once
// How a model's catalogue picture looks before it is rebuilt: the model's own colours, faded,
// seen level from the front through a narrow lens on a pale background, lit from the upper
// left. The shipped houses' pictures are drawn so by the content tools, and the player's own
// models' pictures by the game, so that both sit side by side in the catalogue.

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "authoring/authoring_scene.h"
#include "level/level_file.h"
#include "platform/core/result.h"

namespace bloc {

class Engine;
class SceneObject;

namespace model_picture {

inline constexpr float kFieldOfView = 30.0f;
inline constexpr glm::vec4 kBackground{0.93f, 0.94f, 0.96f, 1.0f};
// The side of a catalogue picture, as the shipped ones are.
inline constexpr int kPictureSize = 256;

// Much less saturated and lighter, so many tiles still tell their models apart while a finished
// model's full-colour picture stands out among them.
glm::vec4 muted(glm::vec4 colour);
// A sphere around the model's root that holds it however it turns.
float reach(const AuthoringModel& model);
// How far the camera stands from a model of this reach to frame it. The houses fill their
// pictures, cropped a little as they turn their corners away; a model of the player's own, of
// any shape, is shown whole.
inline constexpr float kHouseCloseness = 0.78f;
inline constexpr float kWholeModel = 1.0f;
float distanceFor(float reach, float closeness = kHouseCloseness);

// The camera looking at `target` from `distance` in front of it, and the light; both made
// under `parent` when one is given. The camera is returned.
SceneObject& addCameraAndLight(Engine& engine, glm::vec3 target, float distance,
                               SceneObject* parent = nullptr);

// A level as a model to build: its palette's colours on its parts, the root's turn and size,
// the root at the origin.
Result<AuthoringModel> modelOfLevel(const Model& level, std::string name);

}  // namespace model_picture
}  // namespace bloc
