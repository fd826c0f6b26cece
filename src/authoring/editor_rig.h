#pragma once
// The rest of an authoring scene around a built model: the main camera at the play view, the
// group and frame templates, the base material, the seven shapes and the Editor itself. The
// Editor takes its model root when the scene starts, that is on the next frame.

#include <filesystem>

#include "authoring/authoring_scene.h"
#include "platform/core/result.h"

namespace bloc {

class Editor;

// Frame markers start this far beyond the opposite edge of the screen, so that the parts always
// place them.
inline constexpr float kMarkerReach = 10000.0f;

struct EditorRig {
  SceneObject* camera = nullptr;
  Editor* editor = nullptr;
};

// Also sets the screen to the play view's reference size, which the frame is measured on.
Result<EditorRig> buildEditorRig(Engine& engine, SceneObject& holder, const MeshSource& meshes,
                                 const std::filesystem::path& applicationDataPath);

}  // namespace bloc
