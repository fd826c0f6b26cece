/*
 * Carries out the authoring commands: reads a scene or .vox file into a model, exports it through
 * the editor as a level file, and checks level files. An export builds the scene, then the editor
 * rig, runs a frame, does the optional clean-ups and calls Editor::setUp; a step that fails ends
 * it with its message. The steps share the engine and its objects, and the frames between them let
 * pending changes take effect. The report is gathered last, from the prepared scene and the
 * editor.
 */
#include "authoring/editor_commands.h"

#include <algorithm>
#include <cctype>
#include <ostream>

#include "authoring/editor.h"
#include "authoring/editor_rig.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/io/data_folders.h"
#include "platform/render/box_collider.h"
#include "platform/render/mesh_renderer.h"

namespace bloc {
namespace {

// Counts the children of every child of the root, so it is meant for the time before setUp:
// afterwards the frame's markers would count as parts.
std::size_t partCount(const SceneObject& root) {
  std::size_t count = 0;
  for (std::size_t g = 0; g < root.childCount(); ++g) count += root.child(g)->childCount();
  return count;
}

std::string lowercase(std::string text) {
  // Taken as unsigned char because tolower is undefined for negative values, which a plain char
  // can hold in non-ASCII names.
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string plural(std::size_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

std::filesystem::path authorDataFolder(std::optional<std::filesystem::path> flag) {
  return DataFolders::choosePersistent(std::move(flag), kAuthorProductName);
}

Result<AuthoringInput> readAuthoringInput(const std::filesystem::path& file, const ExportOptions& options) {
  // Wraps a model that was not fitted, passing on a failure or leaving `fit` empty.
  const auto given = [](Result<AuthoringModel> model) -> Result<AuthoringInput> {
    if (!model) return failure(model.error());
    return AuthoringInput{std::move(*model), std::nullopt};
  };
  if (lowercase(file.extension().string()) != ".vox") return given(readAuthoringScene(file));
  std::optional<Bounds> shapeBox;
  if (std::shared_ptr<Mesh> shape = options.meshes ? options.meshes(0) : nullptr)
    shapeBox = meshBounds(*shape);
  if (options.fit) {
    // A copy, since the options are const. Without a mesh for shape 0 the box already in the
    // options stands.
    PlayFitOptions fit = *options.fit;
    if (shapeBox) fit.shapeBox = *shapeBox;
    Result<FittedModel> fitted = importVoxFileForPlay(file, fit);
    if (!fitted) return failure(fitted.error());
    return AuthoringInput{std::move(fitted->model), fitted->fit};
  }
  VoxImportOptions vox = options.vox;
  if (shapeBox) vox.shapeBox = *shapeBox;
  return given(importVoxFile(file, vox));
}

Result<ExportReport> exportAuthoring(Engine& engine, const AuthoringModel& model,
                                     const ExportOptions& options) {
  Result<AuthoringObjects> scene = buildAuthoringScene(model, engine, options.meshes);
  if (!scene) return failure(scene.error());
  Result<EditorRig> rig = buildEditorRig(engine, *scene->holder, options.meshes, options.outputFolder);
  if (!rig) return failure(rig.error());
  Editor& editor = *rig->editor;
  SceneObject& root = *scene->root;
  // The editor takes its model root when the scene starts.
  engine.frame(engine.fixedStep());

  ExportReport report;
  report.modelName = root.name();
  if (options.removeOverlap) {
    const std::size_t before = partCount(root);
    editor.removeOverlap();
    // No frame runs between the two counts, so this relies on removeOverlap detaching parts at
    // once: 120 before and 117 after give 3.
    report.removedParts = before - partCount(root);
  }
  if (options.resetGroup) {
    editor.ResetGroup();
    // The old groups go at the end of this frame and the new ones are named on the next.
    engine.frame(engine.fixedStep());
    engine.frame(engine.fixedStep());
  }
  if (Status exported = editor.setUp(); !exported) return failure(exported.error());

  report.groups = editor.model.parent.size();
  for (const Parent& group : editor.model.parent) report.parts += group.child.size();
  report.paletteSize = editor.colorList.size();
  // setUp has added the frame as the last child, which holds markers and no parts, so the loop
  // stops before it.
  for (std::size_t g = 0; g + 1 < root.childCount(); ++g) {
    const SceneObject& group = *root.child(g);
    for (std::size_t p = 0; p < group.childCount(); ++p) {
      const MeshRenderer* renderer = group.child(p)->getComponent<MeshRenderer>();
      // Compares pointers, not geometry: a part counts as recognised when it holds the very mesh
      // object listed in `shapes`. The renderer is used unchecked because setUp refuses a part
      // without a mesh.
      if (std::ranges::find(editor.shapes, renderer->mesh) == editor.shapes.end())
        ++report.unrecognisedMeshes;
    }
  }
  // The name can be taken without a check, as setUp has already refused a root name that makes no
  // file name.
  report.levelFile = editor.levelFolder() / *Editor::levelFileName(root.name());
  return report;
}

Result<ExportReport> exportAuthoringFile(Engine& engine, const std::filesystem::path& input,
                                         const ExportOptions& options) {
  Result<AuthoringInput> read = readAuthoringInput(input, options);
  if (!read) return failure(read.error());
  Result<ExportReport> report = exportAuthoring(engine, read->model, options);
  // Fitting happens while reading, so exportAuthoring knows nothing of it and the result is added
  // here.
  if (report) report->fit = read->fit;
  return report;
}

// Clean-up, mesh and fitting lines appear only when there is something to tell; the last two lines
// are always there.
std::string describeExport(const ExportReport& report) {
  std::string text;
  if (report.removedParts > 0) text += "removed " + plural(report.removedParts, "overlapping part") + "\n";
  if (report.unrecognisedMeshes > 0) {
    text += plural(report.unrecognisedMeshes, "part") + " kept a mesh that is none of the seven shapes\n";
  }
  if (report.fit) text += "fitted to play: " + describeFit(*report.fit) + "\n";
  text += "exported \"" + report.modelName + "\": " + plural(report.groups, "group") + ", " +
          plural(report.parts, "part") + ", " + plural(report.paletteSize, "palette colour") + "\n";
  text += "wrote " + report.levelFile.generic_string() + "\n";
  return text;
}

LevelCheck meshLevelCheck(MeshSource meshes) {
  // Negative numbers are turned down before the source is asked. The check owns its source, so it
  // can outlive the caller's.
  return LevelCheck{
      [meshes = std::move(meshes)](int32_t mesh) { return mesh >= 0 && meshes(mesh) != nullptr; }};
}

LevelVerdict judgeLevelFile(const std::filesystem::path& file, const LevelCheck& check) {
  Result<Model> level = readLevelFile(file, check);
  // Both verdict words are padded to nine characters, so the texts after them line up.
  if (!level) return {false, "refused  " + level.error()};
  std::size_t parts = 0;
  for (const Parent& group : level->parent) parts += group.child.size();
  return {true, "ok       " + file.generic_string() + ": " + plural(level->parent.size(), "group") + ", " +
                    plural(parts, "part") + ", " + plural(level->col.size(), "colour")};
}

// A refused file does not stop the run. Zero means that no file was refused, which is also the
// answer for an empty list.
std::size_t checkLevelFiles(const std::vector<std::filesystem::path>& files, const LevelCheck& check,
                            std::ostream& out) {
  std::size_t refused = 0;
  for (const std::filesystem::path& file : files) {
    const LevelVerdict verdict = judgeLevelFile(file, check);
    out << verdict.line << "\n";
    if (!verdict.accepted) ++refused;
  }
  return refused;
}

}  // namespace bloc
