/*
 * Gathers the seven shape meshes, then creates the camera, the two templates and the Editor, and
 * connects them through the Editor's fields. The Editor copies the groups and frame from the
 * templates and puts the meshes on recognised parts. The result points at the camera object and
 * the Editor for the caller's use.
 */
#include "authoring/editor_rig.h"

#include "authoring/editor.h"
#include "authoring/play_view.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace bloc {

Result<EditorRig> buildEditorRig(Engine& engine, SceneObject& holder, const MeshSource& meshes,
                                 const std::filesystem::path& applicationDataPath) {
  // All meshes are fetched before the screen size or the scene is touched, so a missing one leaves
  // both unchanged. An empty source fails at shape 0.
  std::array<std::shared_ptr<Mesh>, 7> shapes;
  for (std::size_t n = 0; n < shapes.size(); ++n) {
    shapes[n] = meshes ? meshes(static_cast<int32_t>(n)) : nullptr;
    if (!shapes[n]) {
      return failure("Shape " + std::to_string(n) + " has no mesh (the app resource \"" +
                     identificationMeshPath(static_cast<int32_t>(n)) + "\" is missing)");
    }
  }
  Input::setScreenSize(play_view::kScreenWidth, play_view::kScreenHeight);

  Engine::BuildScope build(engine);
  SceneObject& cameraObject = engine.createObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.transform().setPosition(play_view::kCameraPosition);
  cameraObject.transform().setEulerAngles(play_view::kCameraEulerAngles);
  Camera& camera = cameraObject.addComponent<Camera>();
  camera.fieldOfView = play_view::kFieldOfView;
  camera.nearClipPlane = play_view::kNearClipPlane;
  camera.farClipPlane = play_view::kFarClipPlane;

  SceneObject& emptyGroup = engine.createTemplate("Group");
  // Each marker starts on the far side of the screen from the extreme it marks.
  SceneObject& boundary = engine.createTemplate("Boundary");
  // The order is part of the format: WritingJSONFile reads the markers by index 0 to 3 as right,
  // left, top and bottom, not by name.
  const struct {
    const char* name;
    glm::vec3 position;
  } markers[] = {{"Right", {-kMarkerReach, 0.0f, 1.0f}},
                 {"Left", {kMarkerReach, 0.0f, 1.0f}},
                 {"Top", {0.0f, -kMarkerReach, 1.0f}},
                 {"Bottom", {0.0f, kMarkerReach, 1.0f}}};
  for (const auto& marker : markers)
    boundary.createChild(marker.name).transform().setPosition(marker.position);

  Editor& editor = engine.createObject("Editor").addComponent<Editor>();
  editor.emptyGroup = &emptyGroup;
  editor.shapes = shapes;
  // This is the holder, not the model root; Editor::start replaces it with the holder's first
  // child, so the model must be under the holder by then.
  editor.character = &holder;
  editor.material = std::make_shared<Material>();
  editor.boundary = &boundary;
  editor.applicationDataPath = applicationDataPath;
  return EditorRig{&cameraObject, &editor};
}

}  // namespace bloc
