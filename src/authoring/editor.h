#pragma once
// The level authoring tool. It sits in an authoring scene in which a model was built by hand
// out of shape pieces, each coloured with a material colour and put into a group, and turns
// that scene into a level file: it normalises the scene (editor_prepare.cpp), recentres the
// pivots and extracts the palette (editor_palette.cpp), measures the model's frame on the play
// view's screen (editor_boundary.cpp) and writes the level (editor_writer.cpp).
//
// Scene it expects: `character` names a holder at the world origin (no rotation, unit scale)
// whose first child is the model root; every child of the model root is a group, every child of
// a group a part with a MeshRenderer (mesh and material colour). From the scene's start on,
// `character` is the model root itself.
//
// Everything it has to say goes to the log; the export steps also hand back what went wrong.

#include <array>
#include <filesystem>
#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_file.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/result.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace bloc {

class SceneObject;

inline constexpr std::string_view kGroupLetters = "abcdefghijklmnopqrstuvwxyz";

class Editor final : public Component {
 public:
  // Template of a fresh, empty group (ResetGroup).
  Ref<SceneObject> emptyGroup;
  // Letters that name the groups by position.
  std::string groupNames{kGroupLetters};
  // The canonical shape meshes, each named by its mesh number.
  std::array<std::shared_ptr<Mesh>, 7> shapes;
  // The holder in the scene; the model root from the scene's start on.
  Ref<SceneObject> character;
  // Copied once per palette colour.
  std::shared_ptr<Material> material;
  // Two parts of one group closer than this are duplicates.
  float overlapDistance = 1.0f;
  // The palette in order of first appearance, and one shared material per entry.
  std::vector<glm::vec4> colorList;
  std::vector<std::shared_ptr<Material>> materialList;
  // Template of the frame markers: four children, right, left, top, bottom.
  Ref<SceneObject> boundary;
  // The level built by the last export.
  Model model;

  // The tool's data folder: levels go to "Json Files/Dovrel/<model root name>.json" inside it.
  std::filesystem::path applicationDataPath;

  // The whole export: assignComponents, centerCalculation, makeColorList, setBoundary(true),
  // WritingJSONFile. A frame an earlier export left is measured afresh. A scene that cannot be
  // exported (no model root, an empty group, a part without a mesh, a model root name that is
  // no file name, a "Boundary" object among the groups, missing settings) is refused before
  // anything changes.
  Status setUp();
  // Gives every part its canonical mesh, recognised by vertex count, and a box collider.
  void assignComponents();
  // Removes, group by group, every part closer than overlapDistance to an earlier one.
  void removeOverlap();
  bool isClose(glm::vec3 firstPosition, glm::vec3 secondPosition) const;
  // Rebuilds every group from emptyGroup in place; the groups are renamed by position once the
  // old ones are gone (on the next frame).
  void ResetGroup();

  // Moves the pivots of the model root and of every group to the centre of their parts.
  void centerCalculation();
  // Makes the palette from the parts' colours and names every part with its palette index.
  void makeColorList();
  // Places the four frame markers at the model's extremes on the main camera's screen; true
  // makes a fresh "Boundary" object, false measures into the model root's last child.
  void setBoundary(bool isneedToInstantiateBoundary);

  // Builds `model` from the prepared scene, then saves it.
  Status WritingJSONFile();
  Status SaveData();

  // The group name for a position: groupNames[index], and past its last letter two letters,
  // then three, as spreadsheet columns go ("z", "aa", "ab", ... "zz", "aaa"). Decimal when
  // there are no letters.
  static std::string groupName(std::size_t index, std::string_view letters);
  // "<name>.json", or why a model root with this name cannot become a file in the level folder.
  static Result<std::string> levelFileName(std::string_view rootName);
  // "Json Files/Dovrel" in the data folder.
  std::filesystem::path levelFolder() const;

 protected:
  void start() override;

 private:
  Routine renameGroups(std::vector<Ref<SceneObject>> oldGroups);
  // Why setUp cannot run on the scene as it stands, if it cannot.
  Status readiness() const;
  // The frame an earlier export left as the model root's last child, four markers or more.
  SceneObject* earlierFrame() const;
  // Logs the problem with its context object and hands it back.
  Error refuse(std::string problem, const SceneObject* context = nullptr) const;
  // Every part of every child of the model root, group by group, in child order.
  void forEachPart(const std::function<void(SceneObject& part)>& visit) const;
};

}  // namespace bloc
