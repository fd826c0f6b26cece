#pragma once
// Authoring scenes as files: a model built for the authoring tool, kept as JSON so that it can be
// made by a program (the .vox import), edited by hand and exported without a window.
//
//   {"format": "bloc authoring scene", "version": 1, "holder": "Holder",
//    "model": {"name": "cottage", "position": [0, 0, 30], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//              "groups": [{"name": "a", "position": [0, 0, 0],
//                          "parts": [{"name": "wall", "mesh": 0, "colour": [1, 0.5, 0.25, 1],
//                                     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]}]}]}}
//
// Positions are relative to the parent (the model root's to the holder, which stands at the
// world origin), rotations are Euler angles in degrees (z, then x, then y), colours are red,
// green, blue and alpha from 0 to 1. "rotation", "scale", "position" and the names may be left
// out (no turn, unit scale, the origin, a plain name). Groups carry a position only, as levels
// do. Unknown keys are ignored.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace bloc {

class Engine;
class Mesh;
class SceneObject;

struct AuthoringPart {
  std::string name = "Part";
  int32_t mesh = 0;
  glm::vec4 colour{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  // Euler degrees
  glm::vec3 scale{1.0f};

  bool operator==(const AuthoringPart&) const = default;
};

struct AuthoringGroup {
  std::string name = "Group";
  glm::vec3 position{0.0f};
  std::vector<AuthoringPart> parts;

  bool operator==(const AuthoringGroup&) const = default;
};

struct AuthoringModel {
  std::string holder = "Holder";
  std::string name;  // becomes the level's file name
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};
  glm::vec3 scale{1.0f};
  std::vector<AuthoringGroup> groups;

  bool operator==(const AuthoringModel&) const = default;
};

// On refusal the message names `fileName` and the first problem, with its place in the file
// ("model.groups[2].parts[0].colour: ..."). A model needs a name and at least one group, and
// every group at least one part.
Result<AuthoringModel> parseAuthoringScene(std::string_view json, std::string_view fileName);
Result<AuthoringModel> readAuthoringScene(const std::filesystem::path& file);
// Indented JSON; numbers are written as short as they read back to the same float.
std::string writeAuthoringScene(const AuthoringModel& model);
// Written through a temporary file, so a failed write keeps the old file whole.
Status saveAuthoringScene(const AuthoringModel& model, const std::filesystem::path& file);

// The mesh of a shape by its mesh number, or null.
using MeshSource = std::function<std::shared_ptr<Mesh>(int32_t meshNumber)>;
// The authoring tool knows shapes by their identification meshes, the app resources
// "Meshes/Identification/<n>" with the vertex counts it tells them apart by; the game draws the
// lighter "Meshes/<n>" of the same look.
std::string identificationMeshPath(int32_t meshNumber);
std::shared_ptr<Mesh> shapeResourceMesh(int32_t meshNumber);

struct AuthoringObjects {
  SceneObject* holder = nullptr;
  SceneObject* root = nullptr;
};

// Live objects as the authoring tool expects them: the holder at the origin, the model root
// under it, its groups, and their parts with a MeshRenderer drawing the shape's mesh in the
// part's colour. Every mesh is looked up first, so a missing one builds nothing.
Result<AuthoringObjects> buildAuthoringScene(const AuthoringModel& model, Engine& engine,
                                             const MeshSource& meshes = shapeResourceMesh);
Result<AuthoringObjects> loadAuthoringScene(const std::filesystem::path& file, Engine& engine,
                                            const MeshSource& meshes = shapeResourceMesh);

}  // namespace bloc
