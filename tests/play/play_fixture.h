#pragma once
// A small play scene: the main camera with the play controller and the camera control, a
// canvas with the part strip, the group bar, the icon groups, a toast and a progress bar, the
// templates the controller copies, the model root with its frame holder, the centre marker,
// the landing proxy and the landing effect. Levels are written into a fresh data folder and
// progress lives in an in-memory preference store; fingers are driven between fixed-step
// frames.
//
// Shapes 0 to 6 are cubes whose meshes are named by their number; shape 6 is as small as the
// real decoration, 15/2500 of the others.

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "camera/camera_pan.h"
#include "frontend/music_manager.h"
#include "frontend/small_components.h"
#include "frontend/video_tutorial.h"
#include "level/global_values.h"
#include "level/level_file.h"
#include "level/triple.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/io/data_folders.h"
#include "platform/io/preference_store.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/recycling_list.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fixture.h"
#include "platform/video/video_player.h"
#include "play/compare.h"
#include "play/game_manager.h"
#include "play/part_card.h"
#include "play/part_strip.h"
#include "play/scroller_controller.h"
#include "support/temp_dir.h"

namespace bloc::test {

inline constexpr glm::vec4 kTemplateButtonColour{0.6f, 0.7f, 0.9f, 1.0f};
inline constexpr glm::vec4 kSelectedGroupColour{1.0f, 0.6f, 0.2f, 1.0f};
inline constexpr glm::vec4 kUnselectedGroupColour{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr glm::vec4 kTemplateGroupColour{0.3f, 0.3f, 0.3f, 1.0f};
inline constexpr glm::vec3 kModelPosition{0.0f, 0.0f, 10.0f};

// Whether two points are within `tolerance` of each other, saying both when not.
inline ::testing::AssertionResult near(glm::vec3 expected, glm::vec3 actual, float tolerance = 1e-4f) {
  if (glm::distance(expected, actual) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << ") but got ("
         << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// Cubes standing in for the seven shapes: a part template and a bare mesh for each number.
inline void provideShapes() {
  for (int n = 0; n <= 6; ++n) {
    const std::string name = std::to_string(n);
    auto mesh = std::make_shared<Mesh>(*Mesh::cube());
    mesh->name = name;
    if (n == 6) {
      std::vector<glm::vec3> small = mesh->vertices();
      for (glm::vec3& v : small) v *= 15.0f / 2500.0f;
      mesh->setVertices(std::move(small));
    }
    std::shared_ptr<SceneObject> shape = SceneObject::makeTemplate(name);
    shape->addComponent<MeshRenderer>(mesh, std::make_shared<Material>(glm::vec4(0.9f, 0.9f, 1.0f, 1.0f)));
    Resources::provide<SceneObject>("Shapes/" + name, shape);
    Resources::provide<Mesh>("Meshes/" + name, std::make_shared<Mesh>(*mesh));
  }
}

// Group j stands at (0, 0.5 j, 0) in the root; its parts lie along x, 1.5 apart, with palette
// entry i % 3 and mesh i % 6.
inline Model levelWithGroups(const std::vector<int>& partsPerGroup) {
  Model model;
  model.boundaries = formatBoundaries(
      {glm::vec3(3, 0, 10), glm::vec3(-3, 0, 10), glm::vec3(0, 3, 10), glm::vec3(0, -3, 10)});
  model.pos = formatTriple(kModelPosition);
  model.rot = formatTriple(glm::vec3(0.0f));
  model.sca = formatTriple(glm::vec3(1.0f));
  model.col = {"1.0000,0.0000,0.0000", "0.0000,1.0000,0.0000", "0.2500,0.5000,0.7500"};
  for (std::size_t j = 0; j < partsPerGroup.size(); ++j) {
    Parent group;
    group.pos = formatTriple({0.0f, 0.5f * static_cast<float>(j), 0.0f});
    for (int i = 0; i < partsPerGroup[j]; ++i) {
      const float x = 1.5f * (static_cast<float>(i) - 0.5f * static_cast<float>(partsPerGroup[j] - 1));
      group.child.push_back({formatTriple({x, 0.0f, 0.0f}), formatTriple({0.0f, 0.0f, 0.0f}),
                             formatTriple({0.5f, 0.5f, 0.5f}), i % 3, i % 6});
    }
    model.parent.push_back(std::move(group));
  }
  return model;
}

class PlayScene : public ::testing::Test, public UiScene {
 protected:
  static constexpr int32_t kCategory = 0;
  static constexpr int32_t kModel = 7;

  PlayScene() {
    Prefs::use(PreferenceStore::openInMemory());
    (void)Prefs::setInt("IsUserLearning", 1);
    DataFolders::configure(data.path());
    provideShapes();
    GlobalValues::currentCategory = kCategory;
    GlobalValues::currentModel = kModel;
    GlobalValues::isDone = false;
    Log::clear();
  }
  ~PlayScene() override {
    MusicManager::controller = nullptr;
    GlobalValues::isPanelOpen = false;
    GlobalValues::isDone = false;
    GlobalValues::modelProgressBar = nullptr;
    Resources::clearCache();
  }

  std::filesystem::path levelFile() const { return data / levelPath(kCategory, kModel); }
  void writeLevel(const Model& model) { ASSERT_TRUE(writeLevelFile(model, levelFile())); }
  void saveProgress(const std::string& state, float percent) {
    ASSERT_TRUE(Prefs::setString("S0-7", state));
    ASSERT_TRUE(Prefs::setFloat("P0-7", percent));
  }

  // Builds the scene and runs its first frame, in which the controller builds the model.
  void open() {
    buildScene();
    frame();
  }
  void open(const std::vector<int>& partsPerGroup) {
    writeLevel(levelWithGroups(partsPerGroup));
    open();
  }

  SceneObject& group(int j) const { return *game->character->child(static_cast<std::size_t>(j)); }
  // The card on view at strip place `i`: the part `i` places after the first part the strip
  // held when its group was built.
  SceneObject* stripButton(int i) const { return cards->cardOf(i + game->alreadyCompletedInRequiredGroup); }
  // The cards on view, left to right.
  std::vector<SceneObject*> shownCards() const {
    std::vector<SceneObject*> shown;
    for (std::size_t i = 0; i < game->buttonList->childCount(); ++i) {
      SceneObject* card = game->buttonList->child(i);
      if (card->activeSelf()) shown.push_back(card);
    }
    std::ranges::sort(shown, {}, [](SceneObject* card) { return card->transform().localPosition().x; });
    return shown;
  }
  SceneObject* groupButton(int j) const { return game->groupList->child(static_cast<std::size_t>(j)); }
  glm::vec4 pictureColour(const SceneObject* widget) const { return widget->getComponent<Image>()->color; }
  std::shared_ptr<Material> materialOf(const SceneObject& part) const {
    return part.getComponent<MeshRenderer>()->sharedMaterial;
  }
  glm::vec2 centreOf(const SceneObject& widget) const {
    const Rect r = RectTransform::of(const_cast<SceneObject&>(widget)).screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  glm::vec2 screenOf(glm::vec3 world) const { return glm::vec2(camera->worldToScreenPoint(world)); }
  glm::vec3 contentPosition() const { return game->buttonList->transform().position(); }

  // Presses the part button at strip place `i` and lifts it out of the strip, 60 pixels up.
  void pickUp(int i) {
    const glm::vec2 at = centreOf(*stripButton(i));
    down(at);
    moveTo(at + glm::vec2(0, 12));  // past the event system's drag threshold: the drag begins
    moveTo(at + glm::vec2(0, 30));
    moveTo(at + glm::vec2(0, 60));
    finger = at + glm::vec2(0, 60);
  }
  // Carries what the finger holds to the screen point of a world position, in a few frames.
  void carryTo(glm::vec3 world) {
    const glm::vec2 to = screenOf(world);
    dragTo(finger, to, 4);
    finger = to;
  }
  void lift() { up(finger); }
  // The whole gesture, then time for the landing flight.
  void dragPartTo(int stripIndex, glm::vec3 world) {
    pickUp(stripIndex);
    carryTo(world);
    lift();
    engine.advance(0.4);
  }
  // Places the next part of the group being played exactly on its target.
  void placeNextPart() {
    const int k = game->numberofPartCompletedInRequiredGroup;
    dragPartTo(k - game->alreadyCompletedInRequiredGroup,
               game->requiredGroup->child(k)->transform().position());
  }

  TempDir data;
  SceneObject* cameraObject = nullptr;
  Camera* camera = nullptr;
  GameManager* game = nullptr;
  CameraPan* pan = nullptr;
  ScrollRect* strip = nullptr;
  RecyclingList* cardList = nullptr;
  PartStrip* cards = nullptr;
  Toast* toast = nullptr;
  SceneObject* topBar = nullptr;
  // The sound object, with silent sources that count what they are asked to play.
  MusicManager* music = nullptr;
  glm::vec2 finger{0.0f};

 private:
  void buildScene() {
    Engine::BuildScope scope(engine);
    toast = &makeToast();

    cameraObject = &engine.createObject("Main Camera");
    cameraObject->tag = "MainCamera";
    camera = &cameraObject->addComponent<Camera>();
    game = &cameraObject->addComponent<GameManager>();
    pan = &cameraObject->addComponent<CameraPan>();
    pan->panSpeed = 0.01f;
    pan->cameraPositionBounds = {5, 8};
    pan->zoomSpeedTouch = 0.25f;
    pan->cameraZoomBounds = {20, 90};
    pan->rotationSpeed = 0.5f;
    pan->cam = camera;
    pan->gameManager = game;

    game->material = std::make_shared<Material>(glm::vec4(1.0f));
    game->colorOfGroupButton = kSelectedGroupColour;
    game->colorOfUnSelectedGroupButton = kUnselectedGroupColour;
    game->canvasParent = canvasObject;
    makeStrip();
    makeBars();
    makeTemplates();
    makeWorld();
    makeMusic();
  }

  void makeMusic() {
    SceneObject& object = engine.createObject("Music");
    music = &object.addComponent<MusicManager>();
    for (Ref<AudioSource>* source :
         {&music->backgroundSource, &music->clickSource, &music->colorSource, &music->colorButtonSource,
          &music->collide, &music->groupCompletion, &music->shapeCompletion}) {
      AudioSource& silent = object.createChild("Source").addComponent<AudioSource>();
      silent.playOnAwake = false;
      *source = silent;
    }
  }

  SceneObject& panel(SceneObject& parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                     glm::vec2 pivot, glm::vec2 size) {
    SceneObject& object = parent.createChild(name);
    RectTransform::of(object).set(anchorMin, anchorMax, pivot, glm::vec2(0.0f), size);
    return object;
  }

  Toast& makeToast() {
    SceneObject& object = panel(*canvasObject, "Toast", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 120});
    object.addComponent<CanvasGroup>();
    object.createChild("Message").addComponent<Text>().raycastTarget = false;
    return object.addComponent<Toast>();
  }

  void makeStrip() {
    SceneObject& scroller = panel(*canvasObject, "Scroller", {0, 0}, {1, 0}, {0.5f, 0}, {0, 300});
    scroller.addComponent<Image>().color = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
    scroller.addComponent<ScrollerController>();
    strip = &scroller.addComponent<ScrollRect>();
    SceneObject& content = panel(scroller, "Content", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {100, 300});
    strip->content = RectTransform::of(content);
    strip->vertical = false;
    strip->inertia = false;
    strip->movementType = ScrollRect::MovementType::Unrestricted;
    cardList = &scroller.addComponent<RecyclingList>();
    cardList->axis = RecyclingList::Axis::Horizontal;
    cardList->paddingTop = cardList->paddingBottom = cardList->spacing = 20.0f;
    cardList->margin = 260.0f;
    cards = &scroller.addComponent<PartStrip>();
    cards->game = game;
    game->buttonList = &content;
  }

  void makeBars() {
    topBar = &panel(*canvasObject, "TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 140});
    game->groupList = &panel(*topBar, "GroupBar", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {100, 140});
    SceneObject& top = panel(*canvasObject, "TopIcons", {0, 1}, {1, 1}, {0.5f, 1}, {0, 300});
    SceneObject& bottom = panel(*canvasObject, "BottomIcons", {0, 0}, {1, 0}, {0.5f, 0}, {0, 300});
    for (const char* name : {"Back", "Share", "Done"}) {
      panel(top, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
      panel(bottom, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
    }
    bottom.setActive(false);
    game->topIcons = &top;
    game->bottomIcons = &bottom;
    game->middleIcons = &panel(*canvasObject, "MiddleIcons", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {120, 400});
    Image& bar = panel(*canvasObject, "Progress", {0, 1}, {1, 1}, {0.5f, 1}, {0, 20}).addComponent<Image>();
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.fillAmount = 0.5f;
    game->modelProgressBar = bar;
    Text& word = panel(*canvasObject, "Appreciation", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 200})
                     .addComponent<Text>();
    word.raycastTarget = false;
    game->appricationText = word;
  }

  void makeTemplates() {
    SceneObject& partButton = engine.createTemplate("ColorButton");
    RectTransform::of(partButton).set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 240});
    partButton.addComponent<Image>().color = kTemplateButtonColour;
    partButton.addComponent<Button>();
    partButton.addComponent<PartCard>();
    game->colorButtonPrefab = &partButton;

    SceneObject& groupButt = engine.createTemplate("GroupButton");
    RectTransform::of(groupButt).set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
    groupButt.addComponent<Image>().color = kTemplateGroupColour;
    groupButt.addComponent<Button>().interactable = false;
    groupButt.createChild("Label").addComponent<Text>().raycastTarget = false;
    groupButt.createChild("Lock").addComponent<Image>().raycastTarget = false;
    game->groupButtonPrefab = &groupButt;

    game->voxelParentPrefab = &engine.createTemplate("Group");

    SceneObject& tutorial = engine.createTemplate("Tutorial");
    RectTransform::of(tutorial).set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    tutorial.addComponent<VideoTutorial>();
    tutorial.setActive(false);
    game->videoPlayerGameobject = &tutorial;
  }

  void makeWorld() {
    SceneObject& root = engine.createObject("Model");
    SceneObject& frameHolder = root.createChild("Frame");
    for (int q = 0; q < 4; ++q) frameHolder.createChild(std::to_string(q));
    game->character = &root;
    game->center = &engine.createObject("Center");

    SceneObject& proxy = engine.createObject("Landing");
    proxy.addComponent<MeshRenderer>(Mesh::cube(), std::make_shared<Material>());
    proxy.setActive(false);
    game->animatedObject = &proxy;

    SceneObject& effects = engine.createObject("Effects");
    effects.createChild("Burst").addComponent<ParticleBurst>();
    game->voxelEffectsParent = &effects;

    SceneObject& fireworks = engine.createObject("Fireworks");
    fireworks.setActive(false);
    game->fireCrackers = &fireworks;
  }
};

}  // namespace bloc::test
