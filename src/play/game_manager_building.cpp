// Scene start: reading the level and the saved progress, and building the model from them.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "frontend/small_components.h"
#include "frontend/video_tutorial.h"
#include "level/global_values.h"
#include "level/triple.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/data_folders.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/card_fit.h"
#include "play/compare.h"
#include "play/game_manager.h"
#include "play/scroller_controller.h"
#include "play/shapes.h"

namespace bloc {
namespace {

// The whole text has to be one number that fits 32 bits: "12" and "-3" pass, while "", "+3", " 3",
// "12a" and "9999999999" give none. Callers check the range themselves, since negative numbers get
// through.
std::optional<int32_t> parseDecimal(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The reader has checked every triple of a level it accepts.
glm::vec3 triple(std::string_view text) { return parseTriple(text).value_or(glm::vec3(0.0f)); }

std::string shapePath(int32_t mesh) { return "Shapes/" + std::to_string(mesh); }
std::string meshPath(int32_t mesh) { return "Meshes/" + std::to_string(mesh); }

LevelCheck shapeCheck() {
  return {.meshExists =
              [](int32_t mesh) {
                // Both resources have to load, because partCreation copies the shape for a new
                // part but swaps in the bare mesh when a card is reused.
                return Resources::load<SceneObject>(shapePath(mesh)) != nullptr &&
                       Resources::load<Mesh>(meshPath(mesh)) != nullptr;
              },
          .shippedMeshes = kShapeCount};
}

int32_t partCount(const Model& model, int32_t group) {
  return static_cast<int32_t>(model.parent[static_cast<std::size_t>(group)].child.size());
}

// Where play resumes, or why the saved progress does not fit the level. Parts counted up to
// the end of a group that is not the last mean the next group has not been built yet; a
// finished model has every part placed, whatever its counts say.
Result<Progress> resumePoint(const Model& model, const std::string& saved, bool finished) {
  const std::optional<Progress> read = parseProgress(saved);
  if (!read) return failure("\"" + saved + "\" is not two numbers joined by \",\"");
  Progress at = *read;
  const int32_t groups = static_cast<int32_t>(model.parent.size());
  // Checked before partCount, which indexes the group list without a test of its own. A level
  // without groups fails here for whatever progress was saved.
  if (at.group < 0 || at.group >= groups) {
    return failure("\"" + saved + "\" names group " + std::to_string(at.group) + " of a level of " +
                   std::to_string(groups) + " groups");
  }
  const int32_t parts = partCount(model, at.group);
  if (at.part < 0 || at.part > parts) {
    return failure("\"" + saved + "\" counts " + std::to_string(at.part) + " parts placed in group " +
                   std::to_string(at.group) + ", which has " + std::to_string(parts));
  }
  const int32_t last = groups - 1;
  // With groups of 4 and 6 parts, "0,4" resumes at group 1 with 0 parts, "0,3" stays as it is, and
  // "1,6" stays at the last group with all 6 placed. The group index therefore never runs past the
  // last group.
  if (finished || (at.group == last && at.part == parts)) return Progress{last, partCount(model, last)};
  if (at.part == parts) return Progress{at.group + 1, 0};
  return at;
}

}  // namespace

std::optional<Progress> parseProgress(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<int32_t> group = parseDecimal(text.substr(0, comma));
  // Everything after the first comma has to be the part count, so "1,2,3" is refused because "2,3"
  // is not a number.
  const std::optional<int32_t> part = parseDecimal(text.substr(comma + 1));
  if (!group || !part) return std::nullopt;
  return Progress{*group, *part};
}

std::optional<int32_t> numberInName(const SceneObject& object) { return parseDecimal(object.name()); }

float GameManager::maxValue(glm::vec3 localScale) {
  return std::max({std::abs(localScale.x), std::abs(localScale.y), std::abs(localScale.z)});
}

glm::vec3 GameManager::buttonPartScale(const SceneObject& part, glm::vec3 levelScale) {
  const MeshRenderer* renderer = part.getComponent<MeshRenderer>();
  return cardFit(renderer ? renderer->mesh.get() : nullptr, levelScale, part.transform().localRotation(),
                 kButtonPartSize);
}

glm::vec3 GameManager::placedScale(int32_t part) const {
  const auto& parts = model.parent[static_cast<std::size_t>(numberofGroupCompleted)].child;
  // An index outside the group being played gives the neutral scale 1 rather than reading past the
  // list. The group index itself has to be valid, which resumePoint ensures at scene start.
  if (part < 0 || part >= static_cast<int32_t>(parts.size())) return glm::vec3(1.0f);
  return triple(parts[static_cast<std::size_t>(part)].sca);
}

void GameManager::start() { initilization(); }

void GameManager::initilization() {
  colorMaterialList.clear();
  GlobalValues::modelProgressBar = modelProgressBar;
  modelCreationFromJSON();
  // After a refusal the tutorial is neither shown nor marked as seen, so it still comes up with
  // the first model that does open.
  if (!playable_) return;
  if (Prefs::getInt("IsUserLearning", 0) == 0 && videoPlayerGameobject && canvasParent) {
    videoPlayerObject = &engine().instantiate(*videoPlayerGameobject, canvasParent.get());
    if (auto* tutorial = videoPlayerObject->getComponent<VideoTutorial>()) tutorial->openTutorialPanel();
    (void)Prefs::setInt("IsUserLearning", 1);
  }
  // Read back from the transform after placeModelRoot has turned it; `reset` and `resumePlay`
  // return to this rotation.
  originalRotation = character->transform().eulerAngles();
}

void GameManager::modelCreationFromJSON() {
  const int32_t c = GlobalValues::currentCategory;
  const int32_t m = GlobalValues::currentModel;
  // Level and progress are both checked before any member changes, so a refusal leaves the
  // counters and the scene's model root as they were.
  Result<Model> level = readLevelFile(DataFolders::persistent() / levelPath(c, m), shapeCheck());
  if (!level) return refuse(level.error());
  // A key of another type reads as empty text, which does not fit any level either.
  const std::string saved = Prefs::hasKey(stateKey()) ? Prefs::getString(stateKey()) : "0,0";
  const bool finished = Prefs::getFloat(percentKey(), 0.0f) == 100.0f;
  Result<Progress> resume = resumePoint(*level, saved, finished);
  if (!resume) return refuse("the saved progress " + stateKey() + " " + resume.error());

  // The level is moved from here, so everything below reads `model`. The resume point had to be
  // worked out before this.
  model = std::move(*level);
  numberofGroupCompleted = resume->group;
  numberofPartCompletedInRequiredGroup = resume->part;
  totalPartInRequiredGroup = partCount(model, resume->group);
  placeModelRoot();
  for (std::size_t i = 0; i < model.col.size(); ++i) {
    // Each palette entry gets its own copy of the template material, and all parts of that colour
    // share it. The list has to be complete before buildGroup, because partCreation picks from it
    // by palette index.
    auto colour = std::make_shared<Material>(*material);
    colour->name = std::to_string(i);
    colour->color = parseColour(model.col[i]).value_or(glm::vec4(1.0f));
    colorMaterialList.push_back(std::move(colour));
  }
  for (int32_t j = 0; j < static_cast<int32_t>(model.parent.size()); ++j) buildGroup(j);
  arrangeInRow(*groupList, groupBarSpacing, groupBarSpacing);

  playable_ = true;
  // buildGroup has added up both counters by now. They are equal only when the last group is full
  // too, and then the scene opens straight in the completion view.
  if (numberofPartCompletedInDiagram == totalPartInDiagram) {
    onComplete(true);
  } else {
    alreadyCompletedInRequiredGroup = numberofPartCompletedInRequiredGroup;
    hintFunction();
  }
  character->setName("character");

  if (Camera* view = camera()) initialZoom = view->fieldOfView;
  // The camera faces the played group from z 0. For a finished model these values are temporary:
  // Complete sets the view again, for the whole model, after the end of the frame.
  initialPositionOfGroup = requiredGroup->transform().position();
  initialPosition = {initialPositionOfGroup.x, initialPositionOfGroup.y, 0.0f};
  transform().setPosition(initialPosition);
  fillProgressBar();
}

void GameManager::placeModelRoot() {
  Transform& root = character->transform();
  root.setPosition(triple(model.pos));
  root.setEulerAngles(triple(model.rot));
  root.setLocalScale(triple(model.sca));
  // Before the groups come in, the frame holder is the root's only child.
  SceneObject* frameHolder = character->child(0);
  const auto frame = parseBoundaries(model.boundaries);
  if (!frameHolder || !frame) return;
  for (std::size_t q = 0; q < frame->size(); ++q) {
    // Markers take world positions, so the root has to be moved, turned and scaled first;
    // otherwise those steps would carry the markers off with it.
    if (SceneObject* marker = frameHolder->child(q)) marker->transform().setPosition((*frame)[q]);
  }
}

void GameManager::buildGroup(int32_t j) {
  const int32_t g = numberofGroupCompleted;
  const int32_t k = numberofPartCompletedInRequiredGroup;
  const int32_t parts = partCount(model, j);
  SceneObject& group = engine().instantiate(*voxelParentPrefab, character.get());
  // Group j takes child place j and pushes the frame holder back, so with three groups the holder
  // ends up as child 3. Lookups by group index, and the loops that skip the root's last child,
  // rely on this order.
  group.setSiblingIndex(j);
  group.transform().setLocalPosition(triple(model.parent[static_cast<std::size_t>(j)].pos));

  SceneObject& groupButt = engine().instantiate(*groupButtonPrefab, groupList.get());
  if (Text* caption = groupButt.child(0) ? groupButt.child(0)->getComponentInChildren<Text>(true) : nullptr) {
    caption->text = "G" + std::to_string(j + 1);
  }
  Button* press = groupButt.getComponent<Button>();
  if (press) {
    // The listener holds a Ref and tests it at the click, so a button that is still around after
    // the controller has gone does nothing.
    press->onClick.addListener([self = Ref<GameManager>(this)] {
      if (self) self->selectGroup();
    });
  }
  // The name counts from 0 and is what code reads back; only the caption counts from 1, so the
  // button named "0" shows "G1".
  groupButt.setName(std::to_string(j));
  // Added before the early return below, so groups not yet reached count in the total that the
  // progress bar and the completion test use.
  totalPartInDiagram += parts;
  // Groups not reached yet stay empty, their buttons as the template has them.
  if (j > g) return;

  if (press) press->interactable = true;
  if (SceneObject* lock = groupButt.child(1)) lock->setActive(false);
  if (j < g) {
    numberofPartCompletedInDiagram += parts;
    // Finished groups are built in full although they are hidden at once: the completion view
    // shows them again just by activating them.
    for (int32_t i = 0; i < parts; ++i) partCreation(j, i, true, false, false);
    group.setActive(false);
    return;
  }

  requiredGroup = &group;
  buttonAnimation(&groupButt, true);
  numberofPartCompletedInDiagram += k;
  Transform& marker = center->transform();
  // Placed and target parts are made in one pass in index order, so a child's place in the group
  // equals its part index. Compare finds its target that way.
  for (int32_t i = 0; i < parts; ++i) {
    if (i < k) {
      SceneObject* placed = partCreation(j, i, true, false, false);
      // Sums the world positions of the placed parts on top of the pivot's start at the origin;
      // the division after the loop makes it their average. Parts at x 2 and 4 give 6, then 3.
      marker.setPosition(marker.position() + placed->transform().position());
    } else {
      // Its card comes when the strip shows it.
      partCreation(j, i, true, true, false);
    }
  }
  if (k > 0) marker.setPosition(marker.position() / static_cast<float>(k));
  // The pivot joins the group after all the parts, so it does not shift their child indices.
  center->setParent(&group, true);
}

SceneObject* GameManager::partCreation(int32_t i, int32_t j, bool isPlaced, bool isemptyGameObject,
                                       bool isUseOldGameObject, SceneObject* card) {
  const Child& p = model.parent[static_cast<std::size_t>(i)].child[static_cast<std::size_t>(j)];
  const std::shared_ptr<Material>& colour = colorMaterialList[static_cast<std::size_t>(p.col)];
  // Only the two card modes need a card; placed and target parts go straight into the group.
  if (!isPlaced && !card) {
    Log::error("A part card was asked for without the card to fill", &object());
    return nullptr;
  }
  SceneObject* part = nullptr;
  if (!isUseOldGameObject) {
    const std::shared_ptr<SceneObject> shape = Resources::load<SceneObject>(shapePath(p.mesh));
    part = &engine().instantiate(*shape, character->child(static_cast<std::size_t>(i)));
    // A target part starts hidden and keeps its template's material. The palette colour goes only
    // to parts that are placed or shown in a card.
    if (isemptyGameObject) {
      part->setActive(false);
    } else if (auto* renderer = part->getComponent<MeshRenderer>()) {
      renderer->sharedMaterial = colour;
    }
  }

  if (isPlaced) {
    // Target parts come through here as well, so they already stand exactly where the finished
    // part will be.
    part->transform().setLocalPosition(triple(p.pos));
    part->transform().setLocalScale(triple(p.sca));
    part->layer = kModelLayer;
  } else {
    if (isUseOldGameObject) {
      if (auto* press = card->getComponent<Button>()) press->interactable = true;
      if (auto* picture = card->getComponent<Image>()) picture->color = kReusedButtonColour;
      card->setActive(true);
      // The part is child 0 because it was made first sibling when the card was new. Reuse changes
      // only its mesh and material, so the Compare added back then stays on it.
      part = card->child(0);
      if (auto* renderer = part->getComponent<MeshRenderer>()) {
        renderer->mesh = Resources::load<Mesh>(meshPath(p.mesh));
        renderer->sharedMaterial = colour;
      }
    } else {
      part->setParent(card, true);
      part->setAsFirstSibling();
      part->addComponent<Compare>();
    }
    // The card carries the part index, which Compare reads to find the target, while the part
    // itself is named after its palette index further down.
    card->setName(std::to_string(j));
    part->transform().setLocalPosition(kButtonPartPosition);
    // The turn has to be set before the scale, because buttonPartScale measures the mesh with the
    // part's current local rotation.
    part->transform().setLocalEulerAngles(triple(p.rot));
    part->transform().setLocalScale(buttonPartScale(*part, triple(p.sca)));
  }

  part->transform().setLocalEulerAngles(triple(p.rot));
  part->setName(std::to_string(p.col));
  return part;
}

void GameManager::refuse(const std::string& reason) {
  Log::error("The model cannot be played: " + reason, &object());
  if (Toast::current) Toast::current->Show("This model cannot be opened.", kToastSeconds);
  // Leaving at once would take the toast away with this scene before anyone could read it.
  invoke("leaveForCatalogue", kToastSeconds);
}

void GameManager::leaveForCatalogue() { engine().loadScene("Gallery"); }

void GameManager::fillProgressBar() {
  if (!modelProgressBar || totalPartInDiagram == 0) return;
  // Gives the share of parts placed: 30 of 120 fill a quarter of the bar. The test above keeps a
  // level without parts from dividing by zero.
  modelProgressBar->fillAmount =
      (1.0f / static_cast<float>(totalPartInDiagram)) * static_cast<float>(numberofPartCompletedInDiagram);
}

}  // namespace bloc
