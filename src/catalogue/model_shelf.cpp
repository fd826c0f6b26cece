#include "catalogue/model_shelf.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>
#include <vector>

#include "authoring/authoring_scene.h"
#include "catalogue/list_manager.h"
#include "catalogue/model_import.h"
#include "catalogue/model_picture.h"
#include "catalogue/my_models.h"
#include "catalogue/simple_demo.h"
#include "catalogue/text_lines.h"
#include "frontend/small_components.h"
#include "level/global_values.h"
#include "level/level_file.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/atomic_file.h"
#include "platform/io/resources.h"
#include "platform/render/camera.h"
#include "platform/render/layers.h"
#include "platform/render/mesh.h"
#include "platform/render/render_target.h"
#include "platform/render/screen_capture.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// A folder file as it is now: a changed file is a new one.
std::string fileState(const fs::path& file) {
  std::error_code error;
  const auto size = fs::file_size(file, error);
  const auto time = fs::last_write_time(file, error).time_since_epoch().count();
  return file.string() + "|" + std::to_string(size) + "|" + std::to_string(time);
}

void setLayer(SceneObject& object, int32_t layer) {
  object.layer = layer;
  for (std::size_t i = 0; i < object.childCount(); ++i) setLayer(*object.child(i), layer);
}

bool showingMyModels() {
  return !GlobalValues::isCategoryScene && GlobalValues::currentCategory == MyModels::kCategory;
}

Status makeFolderOf(const fs::path& file) {
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  if (error) return failure("cannot make " + file.parent_path().string() + ": " + error.message());
  return success();
}

Status writeWhole(const fs::path& file, std::span<const std::uint8_t> bytes, std::vector<fs::path>& written) {
  if (Status folder = makeFolderOf(file); !folder) return folder;
  if (Status done = writeFileAtomically(file, bytes); !done) return done;
  written.push_back(file);
  return success();
}

// A dropped or added file is kept in the folder under a name of its own there; a file found in
// the folder stays where it is. Returns the file's name in the folder.
Result<fs::path> placeInFolder(const ModelImportOutcome& outcome, std::vector<fs::path>& written) {
  if (!outcome.request.copyIntoFolder) return outcome.request.file.filename();
  fs::path file = MyModels::freeFileName(outcome.request.file.filename());
  if (Status copied = writeWhole(MyModels::folder() / file, outcome.bytes, written); !copied) {
    return failure(copied.error());
  }
  return file;
}

void removeWritten(const std::vector<fs::path>& written) {
  for (const fs::path& file : written) {
    std::error_code error;
    fs::remove(file, error);
  }
}

std::shared_ptr<Sprite> spriteOf(const Picture& picture) {
  if (picture.empty()) return nullptr;
  auto sprite = std::make_shared<Sprite>(Sprite::whole(std::make_shared<Texture>(picture)));
  sprite->pivot = glm::vec2(1.0f);
  return sprite;
}

}  // namespace

std::set<std::string> ModelShelf::passedOver;

void ModelShelf::start() {
  if (emptyText) {
    emptyText->text = "No models of your own yet.\n\nPut .vox files into\n" +
                      breakPath(MyModels::folder().string(), kEmptyViewLineLength) +
                      "\nor drop one onto this window.";
  }
  lookInFolder();
  showProgress();
}

void ModelShelf::lookInFolder() {
  for (const fs::path& name : MyModels::refresh()) {
    const fs::path file = MyModels::folder() / name;
    if (passedOver.contains(fileState(file)) || ModelImport::pending(file)) continue;
    ModelImport::request({.file = file, .copyIntoFolder = false});
  }
}

void ModelShelf::showMyModels() {
  if (!listManager || showingMyModels()) return;
  // A panel's question, or the play scene's load, is about the model chosen in this view;
  // the dropped model is added all the same and shows when the player opens "My Models".
  const SceneObject* content = listManager->backgroundPanel.get();
  const SceneObject* loading = listManager->loadingPanel.get();
  if ((content && !content->activeSelf()) || (loading && loading->activeSelf())) return;
  listManager->openCategory(MyModels::kCategory);
}

void ModelShelf::tell(const std::string& message) {
  if (!toldLater_.empty() || Time::time() < toldUntil_) {
    toldLater_.push_back(message);
    return;
  }
  // The message of an outcome still untaken: more of the same drop follow it when another
  // outcome, file or request is there too.
  const ModelImport::Progress progress = ModelImport::progress();
  show(message, progress.ready > 1 || progress.waiting > 0 || !progress.fileName.empty());
}

void ModelShelf::show(const std::string& message, bool moreToCome) {
  toldUntil_ = 0.0f;
  if (!Toast::current) return;
  Toast::current->Show(breakLines(message, kToastLineLength, kToastLines), kToastSeconds);
  // While files of one drop are still to come, each message is left up for its time, so the
  // player reads what became of every file and not only of the last. The toast's own hide
  // runs before the next message shows.
  if (moreToCome) toldUntil_ = Time::time() + kToastSeconds + kToastGap;
}

void ModelShelf::update() {
  if (!toldLater_.empty() && Time::time() >= toldUntil_) {
    const std::string next = toldLater_.front();
    toldLater_.pop_front();
    show(next, !toldLater_.empty() || ModelImport::progress().busy);
  }
  showProgress();
  if (emptyView) {
    const bool loaded = ListManager::picturesLoaded(MyModels::kCategory);
    emptyView->setActive(showingMyModels() && loaded && MyModels::shown().empty());
  }
  if (!adding_ && ModelImport::peek()) startRoutine(adding());
}

void ModelShelf::showProgress() {
  const ModelImport::Progress progress = ModelImport::progress();
  const bool shown = progress.busy || adding_;
  if (progressPanel && progressPanel->activeSelf() != shown) progressPanel->setActive(shown);
  if (!shown) return;
  const ModelImportOutcome* next = ModelImport::peek();
  std::string file = progress.fileName;
  float fraction = progress.fraction;
  // Being added, or done and waiting while the worker has nothing in hand: the outcome's file.
  if (next && (adding_ || file.empty())) {
    file = next->fileName;
    fraction = 1.0f;
  }
  if (progressBar) progressBar->fillAmount = fraction;
  if (progressText) {
    const std::string more =
        progress.waiting > 0 ? " (" + std::to_string(progress.waiting) + " more waiting)" : "";
    // One line across the bar: a long file name is shortened to leave room for the rest.
    const std::size_t room = kProgressLineLength - std::min(kProgressLineLength / 2, more.size() + 7);
    progressText->text = "Adding " + breakLines(file, room, 1) + more;
  }
}

Routine ModelShelf::adding() {
  adding_ = true;
  // A copy: the worker goes on, and this routine may end with the scene before taking it.
  const ModelImportOutcome outcome = *ModelImport::peek();
  if (!outcome.level) {
    refuse(outcome, outcome.level.error());
    ModelImport::take();
    adding_ = false;
    co_return;
  }
  if (const std::optional<MyModels::Entry> known = MyModels::findByHash(outcome.hash)) {
    const bool shown = std::ranges::any_of(MyModels::shown(),
                                           [&](const MyModels::Entry& e) { return e.model == known->model; });
    if (shown) {
      refuse(outcome, "it is in My Models already, as \"" + known->name + "\"");
    } else {
      // The content of a model whose file had gone: the model comes back with its progress.
      std::vector<fs::path> written;
      Result<fs::path> file = placeInFolder(outcome, written);
      Status placed = file ? MyModels::moveTo(*known, file->string()) : Status(failure(file.error()));
      if (placed) {
        MyModels::refresh();
        ListManager::loadedCategories[static_cast<std::size_t>(MyModels::kCategory)] = false;
        if (showingMyModels() && listManager && listManager->simpleDemo) listManager->simpleDemo->loadData();
        tell(known->name + " is back in My Models");
      } else {
        removeWritten(written);
        refuse(outcome, "it could not be saved: " + placed.error());
      }
    }
    ModelImport::take();
    adding_ = false;
    co_return;
  }

  Picture picture;
  Result<Model> level = parseLevel(*outcome.level, outcome.fileName);
  Result<AuthoringModel> model = level ? model_picture::modelOfLevel(*level, outcome.modelName)
                                       : Result<AuthoringModel>(failure(level.error()));
  if (!model) {
    refuse(outcome, model.error());
    ModelImport::take();
    adding_ = false;
    co_return;
  }
  if (ScreenCapture::available()) {
    for (AuthoringGroup& group : model->groups)
      for (AuthoringPart& part : group.parts) part.colour = model_picture::muted(part.colour);
    SceneObject& rig = engine().createObject("ModelPicture");
    const float reach = model_picture::reach(*model);
    SceneObject& eye = model_picture::addCameraAndLight(
        engine(), glm::vec3(0.0f), model_picture::distanceFor(reach, model_picture::kWholeModel), &rig);
    Camera* camera = eye.getComponent<Camera>();
    auto target = std::make_shared<RenderTarget>(model_picture::kPictureSize, model_picture::kPictureSize);
    camera->targetTexture = target;
    camera->cullingMask = layerBit(kPictureLayer);
    // The meshes the play scene draws the model with.
    Result<AuthoringObjects> built = buildAuthoringScene(*model, engine(), [](int32_t mesh) {
      return Resources::load<Mesh>("Meshes/" + std::to_string(mesh));
    });
    if (built) {
      built->holder->setParent(&rig, false);
      setLayer(rig, kPictureLayer);
      // Drawn with this frame; read once it is whole.
      co_await endOfFrame();
      picture = target->readPixels({0, 0, target->width(), target->height()});
    } else {
      Log::error("My Models: no picture of " + outcome.fileName + ": " + built.error());
    }
    engine().destroy(rig);
  } else {
    Log::error("My Models: nothing is drawn, so " + outcome.fileName + " gets no picture");
  }
  finishAdding(outcome, picture);
  ModelImport::take();
  adding_ = false;
}

void ModelShelf::finishAdding(const ModelImportOutcome& outcome, const Picture& picture) {
  const int32_t model = MyModels::nextModel();
  std::vector<fs::path> written;
  const Result<fs::path> file = placeInFolder(outcome, written);
  Status saved = file ? success() : Status(failure(file.error()));
  if (saved) {
    const std::string& text = *outcome.level;
    saved = writeWhole(MyModels::levelFile(model),
                       {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, written);
  }
  if (saved && !picture.empty()) {
    Result<std::vector<std::uint8_t>> png = picture.encodePng();
    saved = png ? writeWhole(MyModels::pictureFile(model), *png, written) : Status(failure(png.error()));
  }
  // The entry last: until it is stored, nothing reads the files above.
  Result<MyModels::Entry> entry =
      saved ? MyModels::add(outcome.hash, file->string(), outcome.modelName, outcome.bytes.size())
            : Result<MyModels::Entry>(failure(saved.error()));
  if (!entry) {
    removeWritten(written);
    refuse(outcome, "it could not be saved: " + entry.error());
    return;
  }
  MyModels::refresh();
  Log::info("My Models: added " + outcome.fileName + " as model " + std::to_string(model) + ", " +
            outcome.report);
  showAdded(model, picture);
  tell(outcome.modelName + " is in My Models\n" + outcome.report);
}

void ModelShelf::showAdded(int32_t model, const Picture& picture) {
  auto& lists = GlobalValues::listofList;
  const auto category = static_cast<std::size_t>(MyModels::kCategory);
  if (lists.size() <= category) lists.resize(category + 1);
  auto& pictures = lists[category];
  if (pictures.size() <= static_cast<std::size_t>(model))
    pictures.resize(static_cast<std::size_t>(model) + 1);
  pictures[static_cast<std::size_t>(model)] = spriteOf(picture);
  if (showingMyModels() && listManager && listManager->simpleDemo) listManager->simpleDemo->loadData();
}

void ModelShelf::refuse(const ModelImportOutcome& outcome, const std::string& reason) {
  Log::error("My Models: " + outcome.fileName + " is not added: " + reason);
  if (!outcome.request.copyIntoFolder) passedOver.insert(fileState(outcome.request.file));
  // The name gets one line, so the reason shows whole.
  tell(breakLines(outcome.fileName, kToastLineLength, 1) + ": " + reason);
}

}  // namespace bloc
