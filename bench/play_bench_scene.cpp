/*
 * Puts level files into the data folder, opens the play scene on one of them and counts the draws
 * a frame needs. Shipped files and fresh exports both end in describeLevel, which reads the
 * installed file back, so the part and group counts come from what is on disk. Progress goes
 * through Prefs and the chosen level through GlobalValues, both shared by the whole process, so
 * set them before the scene opens. setUpEngine must come before openPlayScene, which opens a
 * registered scene by name. The functions that change the look or add a mirror work on the opened
 * scene, before countNeededBatches measures it.
 */
#include "play_bench_scene.h"

#include <cstring>
#include <fstream>
#include <set>
#include <tuple>

#include "authoring/editor_commands.h"
#include "camera/mirror_reflection_script.h"
#include "level/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/io/data_folders.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/merged_meshes.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "play/game_manager.h"
#include "scenes/scenes.h"

namespace bloc::play_bench {
namespace {

namespace fs = std::filesystem;

// Walks depth first, a parent's components before its children's. An inactive object ends the walk
// there, so an active child under an inactive parent is left out too. The pointers are borrowed
// from the scene and hold until it changes.
template <class T>
void collect(const SceneObject& object, std::vector<const T*>& out) {
  if (!object.activeSelf()) return;
  for (const T* item : object.getComponents<T>()) {
    if (item->enabled()) out.push_back(item);
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) collect(*object.child(i), out);
}

// The enabled components of a kind on active objects, as the renderer sees them.
template <class T>
std::vector<const T*> liveOf(const Engine& engine) {
  std::vector<const T*> found;
  for (const SceneObject* root : engine.roots()) collect(*root, found);
  return found;
}

}  // namespace

LevelCheck shapeCheck() {
  return {.meshExists = [](int32_t mesh) {
    const std::string n = std::to_string(mesh);
    return Resources::load<SceneObject>("Shapes/" + n) && Resources::load<Mesh>("Meshes/" + n);
  }};
}

// Groups of 5, 3 and 8 parts give 16 parts, 3 groups, 5 in the first and 8 in the last. A file
// without groups gives zeros, because front() and back() need at least one element. The
// initialiser is positional, so it must follow the field order of Level.
Result<Level> describeLevel(std::string label, int32_t category, int32_t model) {
  Level level{
      std::move(label), category, model, 0, 0, 0, 0, DataFolders::persistent() / levelPath(category, model)};
  Result<Model> read = readLevelFile(level.file, shapeCheck());
  if (!read) return failure(read.error());
  for (const Parent& group : read->parent) level.parts += group.child.size();
  level.groups = read->parent.size();
  level.firstGroupParts = read->parent.empty() ? 0 : read->parent.front().child.size();
  level.lastGroupParts = read->parent.empty() ? 0 : read->parent.back().child.size();
  return level;
}

// Models are numbered from 0 without gaps: with files 0, 1 and 3, the loop stops at 2 and installs
// two. Copies replace files from an earlier run. One failure ends the whole call, though the files
// already copied stay in place.
Result<std::vector<Level>> installShippedLevels(const fs::path& shippedFolder, int32_t category) {
  std::error_code error;
  fs::create_directories(DataFolders::persistent() / levelPath(category, 0).parent_path(), error);
  std::vector<Level> levels;
  for (int32_t m = 0;; ++m) {
    const fs::path from = shippedFolder / levelPath(category, m);
    if (!fs::exists(from)) break;
    fs::copy_file(from, DataFolders::persistent() / levelPath(category, m),
                  fs::copy_options::overwrite_existing, error);
    // This also covers a folder that could not be created, since the copy into it then fails and
    // sets the error anew.
    if (error) return failure("cannot copy " + from.string() + ": " + error.message());
    Result<Level> level = describeLevel("model " + std::to_string(m), category, m);
    if (!level) return failure(level.error());
    levels.push_back(std::move(*level));
  }
  if (levels.empty()) return failure("no shipped levels under " + shippedFolder.string());
  return levels;
}

namespace {

// The export moved into the data folder as model 0 of `category`.
Result<Level> installExport(const Result<ExportReport>& report, std::string label, int32_t category) {
  if (!report) return failure(report.error());
  const fs::path to = DataFolders::persistent() / levelPath(category, 0);
  std::error_code error;
  fs::create_directories(to.parent_path(), error);
  fs::rename(report->levelFile, to, error);
  if (error) return failure("cannot move " + report->levelFile.string() + ": " + error.message());
  return describeLevel(std::move(label), category, 0);
}

ExportOptions exportOptions(const VoxImportOptions& options) {
  ExportOptions exporting;
  // Exports land inside the data folder, so installExport's rename stays within one folder tree.
  exporting.outputFolder = DataFolders::persistent() / "author";
  exporting.vox = options;
  return exporting;
}

}  // namespace

Result<Level> importVoxLevel(const fs::path& vox, const VoxImportOptions& options, int32_t category) {
  Engine engine;
  // The engine serves the export alone and goes away on return. The label is the file name without
  // folder or extension: "models/castle.vox" becomes "castle".
  return installExport(exportAuthoringFile(engine, vox, exportOptions(options)), vox.stem().string(),
                       category);
}

Result<Level> importGeneratedLevel(const VoxFile& vox, std::string label, const VoxImportOptions& options,
                                   int32_t category) {
  // The label is copied here because it is needed again below, where it can be moved.
  Result<AuthoringModel> model = importVox(vox, label, options);
  if (!model) return failure(model.error());
  Engine engine;
  return installExport(exportAuthoring(engine, *model, exportOptions(options)), std::move(label), category);
}

// Keys are built from category and model, so category 0, model 7 uses "S0-7" and "P0-7". With 4
// groups and 12 parts in the last one, a finished level stores "3,12", the group index counting
// from 0, and 100. Otherwise both keys are deleted, so no progress from an earlier run remains.
void setProgress(const Level& level, bool finished) {
  const std::string suffix = std::to_string(level.category) + "-" + std::to_string(level.model);
  if (finished) {
    (void)Prefs::setString("S" + suffix,
                           std::to_string(level.groups - 1) + "," + std::to_string(level.lastGroupParts));
    (void)Prefs::setFloat("P" + suffix, 100.0f);
  } else {
    (void)Prefs::deleteKey("S" + suffix);
    (void)Prefs::deleteKey("P" + suffix);
  }
}

void setUpEngine(Engine& engine) {
  engine.setInputStage([] { Input::beginFrame(); });
  registerScenes(engine);
}

GameManager* openPlayScene(Engine& engine, int32_t category, int32_t model) {
  GlobalValues::currentCategory = category;
  GlobalValues::currentModel = model;
  // Clears what an earlier run in the same process may have left.
  GlobalValues::isDone = false;
  if (!engine.openScene("Main")) return nullptr;
  // One fixed step, so the first frame advances by the same time on every run.
  engine.frame(engine.fixedStep());
  SceneObject* view = engine.find("Main Camera");
  return view ? view->getComponent<GameManager>() : nullptr;
}

// Does nothing when the scene has no ground shadow, whose position and rotation the floor copies.
void addMirrorFloor(Engine& engine) {
  SceneObject* ground = engine.find("Ground Shadow");
  if (!ground) return;
  SceneObject& floor = engine.createObject("Mirror Floor");
  floor.layer = MirrorReflectionScript::kMirrorLayer;
  floor.transform().setPosition(ground->transform().position());
  floor.transform().setRotation(ground->transform().rotation());
  floor.transform().setLocalScale({400.0f, 0.01f, 400.0f});
  auto glass = std::make_shared<Material>(glm::vec4(0.8f, 0.86f, 0.94f, 1.0f), false);
  glass->renderTextureProperty = "_ReflectionTex";
  glass->screenSpaceTexture = true;
  floor.addComponent<MeshRenderer>(Mesh::cube(), glass);
  floor.addComponent<MirrorReflectionScript>();
}

// Looks up scene objects by name and skips those that are absent. The edge lines are switched off
// in the materials themselves, so everything drawn with them changes, and nothing here switches
// them back.
void plainLook(Engine& engine, GameManager& game) {
  if (SceneObject* ground = engine.find("Ground Shadow")) ground->setActive(false);
  if (SceneObject* cheer = engine.find("GroupCheer")) cheer->setActive(false);
  if (SceneObject* sky = engine.find("Sky")) sky->setActive(false);
  if (Light* sun = Light::main()) sun->ambientGroundColor.reset();
  if (game.material) game.material->edgeLines = 0.0f;
  for (const auto& palette : game.colorMaterialList) palette->edgeLines = 0.0f;
}

// Needs the model already built, so call it after openPlayScene. Without a character or a merged
// component it changes nothing.
void drawUnmerged(GameManager& game) {
  if (!game.character) return;
  if (auto* merged = game.character->getComponent<MergedMeshes>()) game.engine().destroyNow(*merged);
}

std::string lastLogLine() {
  const std::vector<LogEntry> entries = Log::entries();
  return entries.empty() ? "nothing logged" : entries.back().text;
}

SceneCounts countNeededBatches(const Engine& engine) {
  // The camera is part of the key: three parts sharing a mesh and material count once for one
  // camera and twice when two cameras see them.
  std::set<std::tuple<const Camera*, const Mesh*, const Material*>> pairs;
  SceneCounts counts;
  const auto renderers = liveOf<MeshRenderer>(engine);
  const auto bursts = liveOf<ParticleBurst>(engine);
  const auto merges = liveOf<MergedMeshes>(engine);
  for (const Camera* camera : liveOf<Camera>(engine)) {
    for (const MergedMeshes* merge : merges) {
      for (const MergedMeshes::Piece& piece : merge->pieces()) {
        if (camera->sees(piece.layer)) pairs.insert({camera, piece.mesh.get(), piece.material.get()});
      }
    }
    for (const MeshRenderer* r : renderers) {
      // An empty mesh draws nothing, as a run of widgets clipped away is; a merged one draws
      // in its merged mesh.
      if (r->merged() || !r->mesh || r->mesh->indices().empty() || !r->sharedMaterial ||
          !camera->sees(r->object().layer))
        continue;
      // The canvas names the meshes of its widget runs so.
      if (r->mesh->name == "UI run") {
        // Counted per run and camera rather than through the set, so runs are not folded together.
        ++counts.uiBatches;
      } else {
        pairs.insert({camera, r->mesh.get(), r->sharedMaterial.get()});
      }
    }
    for (const ParticleBurst* b : bursts) {
      if (b->material && !b->particles().empty() && camera->sees(b->object().layer)) {
        pairs.insert({camera, b->drawnMesh().get(), b->material.get()});
      }
    }
  }
  counts.pairs = static_cast<int>(pairs.size());
  return counts;
}

long processStatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    // Skips the name and the separator after it; stol then passes over the padding and stops
    // before "kB". The field must hold a number, or stol throws.
    if (line.compare(0, length, field) == 0) return std::stol(line.substr(length + 1));
  }
  return 0;
}

}  // namespace bloc::play_bench
