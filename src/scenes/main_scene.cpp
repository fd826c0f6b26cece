// The play scene: the model in a soft sky, the camera with the play controller and its camera
// control, and the play screen over it: the top bar with the group bar and the progress bar,
// the appreciation word, the part strip along the bottom and the completion view's icons; the
// play screen's own controls are in main_scene_controls.cpp.

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "ads/ads_demo_script.h"
#include "authoring/play_view.h"
#include "camera/camera_pan.h"
#include "frontend/music_manager.h"
#include "frontend/small_components.h"
#include "frontend/store_notice.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/fireworks.h"
#include "platform/render/layers.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/recycling_list.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "play/compare.h"
#include "play/game_manager.h"
#include "play/part_card.h"
#include "play/part_strip.h"
#include "play/scroller_controller.h"
#include "playui/ui_manager.h"
#include "scenes/group_cheer.h"
#include "scenes/main_scene_controls.h"
#include "scenes/main_scene_looks.h"
#include "scenes/model_ground.h"
#include "scenes/scenes.h"
#include "scenes/widgets.h"

namespace bloc {
namespace {

constexpr glm::vec4 kSky{0.80f, 0.90f, 0.98f, 1.0f};
constexpr glm::vec4 kBar{1.0f, 1.0f, 1.0f, 0.85f};
// Cards waiting their turn look alike whether new or reused; the card whose turn it is is white.
constexpr glm::vec4 kCard = GameManager::kReusedButtonColour;
constexpr glm::vec4 kStrip{0.45f, 0.55f, 0.68f, 0.9f};
constexpr glm::vec4 kTrack{0.85f, 0.88f, 0.93f, 1.0f};
constexpr glm::vec4 kSelectedGroup{0.98f, 0.55f, 0.25f, 1.0f};
constexpr glm::vec4 kUnselectedGroup{0.62f, 0.68f, 0.78f, 1.0f};
// Dark enough on the sky, and on the light models, to read at phone size.
constexpr glm::vec4 kWord{0.72f, 0.30f, 0.05f, 1.0f};
constexpr glm::vec4 kFinder{0.0f, 0.55f, 0.6f, 0.9f};

// The controller puts a part at (9, 25, -50) in its button, 15 units on its largest side; the
// strip shows its buttons this many times larger so the part fills most of a square card.
constexpr float kStripScale = 7.0f;
constexpr float kCardSide = 26.0f;
constexpr float kStripHeight = kCardSide * kStripScale + 60.0f;
// The parts keep their level rotation in their buttons; the row leans back so their tops show,
// which also brings each part, standing in front of its button, down over the button.
constexpr glm::vec3 kStripTilt{-30.0f, 0.0f, 0.0f};

// Where a button's part shows, from its button's centre, in strip units.
glm::vec3 partInLeaningButton() { return quatFromEuler(kStripTilt) * GameManager::kButtonPartPosition; }

void makeWorld(Engine& engine, GameManager& game) {
  SceneObject& sun = engine.createObject("Light");
  sun.transform().setEulerAngles({40.0f, -30.0f, 0.0f});
  Light& light = sun.addComponent<Light>();
  light.intensity = 0.75f;
  light.ambientIntensity = 0.5f;

  SceneObject& root = engine.createObject("Model");
  SceneObject& frameHolder = root.createChild("Frame");
  for (int q = 0; q < 4; ++q) frameHolder.createChild(std::to_string(q));
  game.character = &root;
  game.center = &engine.createObject("Center");
  // The hint glows see-through and unlit, unlike any part of a model.
  game.hintMaterial = std::make_shared<Material>(glm::vec4(0.35f, 1.0f, 0.95f, 0.6f), false);
  game.hintMaterial->name = "Hint";
  engine.createObject("HintGlow").addComponent<HintGlow>().game = game;

  SceneObject& proxy = engine.createObject("Landing");
  proxy.addComponent<MeshRenderer>(Mesh::cube(), std::make_shared<Material>());
  proxy.setActive(false);
  game.animatedObject = &proxy;

  SceneObject& effects = engine.createObject("VoxelEffects");
  ParticleBurst& burst = effects.createChild("Burst").addComponent<ParticleBurst>();
  // Sized for the shipped models, about two units across a few units in front of the camera.
  burst.count = 40;
  burst.startSize = 0.018f;
  burst.startSpeed = 0.3f;
  burst.startLifetime = 0.7f;
  burst.gravity = {0.0f, -0.6f, 0.0f};
  game.voxelEffectsParent = &effects;

  // Below the model, so the shells rise around it.
  SceneObject& fireworks = engine.createObject("Fireworks");
  fireworks.layer = kFireworksLayer;
  fireworks.transform().setPosition({0.0f, -0.8f, 3.6f});
  Fireworks& show = fireworks.addComponent<Fireworks>();
  show.area = {0.6f, 0.0f, 0.25f};
  show.riseHeight = 1.3f;
  show.sparkSize = 0.03f;
  show.sparkSpeed = 0.6f;
  fireworks.setActive(false);
  game.fireCrackers = &fireworks;
}

GameManager& makeCamera(Engine& engine) {
  SceneObject& view = engine.createObject("Main Camera");
  view.tag = "MainCamera";
  // The controller holds the camera level with the group; the pitch centres the group between
  // the bars. The shipped models are framed for this camera.
  view.transform().setEulerAngles({play_view::kPlayCameraPitch, 0.0f, 0.0f});
  Camera& camera = view.addComponent<Camera>();
  camera.cullingMask = kGameLayers & ~layerBit(kFireworksLayer);
  camera.backgroundColor = kSky;
  camera.fieldOfView = play_view::kFieldOfView;
  camera.farClipPlane = 500.0f;
  GameManager& game = view.addComponent<GameManager>();
  CameraPan& pan = view.addComponent<CameraPan>();
  pan.cam = camera;
  pan.gameManager = game;
  pan.rotationSpeed = 0.4f;
  pan.panSpeed = 0.0015f;
  pan.cameraPositionBounds = {1, 1};
  pan.zoomSpeedTouch = 0.12f;
  pan.zoomSpeedMouse = 0.5f;
  pan.cameraZoomBounds = {30, 100};

  game.material = std::make_shared<Material>();
  game.colorOfGroupButton = kSelectedGroup;
  game.colorOfUnSelectedGroupButton = kUnselectedGroup;
  game.groupBarSpacing = 16.0f;
  return game;
}

void makeTemplates(Engine& engine, GameManager& game) {
  SceneObject& partButton = engine.createTemplate("ColorButton");
  RectTransform::of(partButton).set({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, glm::vec2(kCardSide));
  // Takes the finger and the controller's tint, but draws nothing: the card shows the tint.
  Image& hold = partButton.addComponent<Image>();
  hold.color = kCard;
  hold.type = Image::Type::Filled;
  hold.fillAmount = 0.0f;
  partButton.addComponent<Button>();
  partButton.addComponent<PartCard>();
  // The card faces the screen behind the part, whatever the row's lean.
  const glm::quat lean = quatFromEuler(kStripTilt);
  const glm::vec3 part = partInLeaningButton();
  const glm::vec3 behindPart = glm::inverse(lean) * glm::vec3(part.x, part.y, 0.0f);
  Image& card =
      image(partButton, "Card", {.position = glm::vec2(behindPart), .size = glm::vec2(kCardSide)}, kCard);
  card.sprite = roundedCard(kSky, false);
  card.transform().setLocalPosition(behindPart);
  card.transform().setLocalRotation(glm::inverse(lean));
  card.object().addComponent<CardTint>();
  Image& ring = image(card.object(), "Ring", fill(), kSelectedGroup);
  ring.sprite = roundedCard(kSky, true);
  ring.raycastTarget = false;
  ring.object().setActive(false);
  game.colorButtonPrefab = &partButton;

  SceneObject& groupButt = engine.createTemplate("GroupButton");
  RectTransform::of(groupButt).set({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {110, 110});
  // Finished groups keep the template's colour when a model is resumed, so it is the colour of
  // a group not on view; a group not reached yet shows a lock over its name, which play takes
  // off.
  groupButt.addComponent<Image>().color = kUnselectedGroup;
  groupButt.addComponent<Button>().interactable = false;
  label(groupButt, "Label", fill(), "", 44, palette::kInk);
  Image& lock = image(groupButt, "Lock", fill(), kUnselectedGroup);
  lock.raycastTarget = false;
  Text& mark = label(lock.object(), "Mark", fill(), kGlyphLock, 56, palette::kInk);
  mark.font = kIconFont;
  game.groupButtonPrefab = &groupButt;

  game.voxelParentPrefab = &engine.createTemplate("Group");
  game.videoPlayerGameobject = &createTutorialPanelTemplate(engine);
}

void makeTopBar(SceneObject& canvas, GameManager& game, UIManager& ui) {
  Image& bar = image(canvas, "TopBar",
                     {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .size = {0, 170}, .pivot = {0.5f, 1}}, kBar);
  bar.raycastTarget = false;

  // Child 0 stays in the completion view; the others leave with the play screen.
  SceneObject& icons = widget(bar.object(), "TopIcons", fill());
  Button& back =
      iconButton(icons, "Back",
                 {.anchorMin = {0, 0.5f}, .anchorMax = {0, 0.5f}, .position = {85, 0}, .size = {130, 120}},
                 palette::kInk, kGlyphBack, 72);
  back.onClick.addListener(callOn(ui.object(), "back"));
  Button& done =
      iconButton(icons, "Done",
                 {.anchorMin = {1, 0.5f}, .anchorMax = {1, 0.5f}, .position = {-85, 0}, .size = {130, 120}},
                 palette::kAccent, kGlyphView, 72);
  done.onClick.addListener(callOn(game.object(), "done"));
  game.topIcons = &icons;

  // The group bar scrolls when a model has more groups than fit between the two icons.
  SceneObject& groups =
      widget(bar.object(), "Groups", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-340, -30}});
  groups.addComponent<RectMask>();
  ScrollRect& scroll = groups.addComponent<ScrollRect>();
  scroll.vertical = false;
  scroll.movementType = ScrollRect::MovementType::Clamped;
  SceneObject& row =
      widget(groups, "GroupList",
             {.anchorMin = {0, 0.5f}, .anchorMax = {0, 0.5f}, .size = {100, 140}, .pivot = {0, 0.5f}});
  scroll.content = RectTransform::of(row);
  game.groupList = &row;
  groups.addComponent<GroupBarFollow>().game = game;

  Image& track = image(
      canvas, "ProgressTrack",
      {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .position = {0, -170}, .size = {0, 18}, .pivot = {0.5f, 1}},
      kTrack);
  track.raycastTarget = false;
  Image& progress = image(track.object(), "Progress", fill(), kSelectedGroup);
  progress.type = Image::Type::Filled;
  progress.fillMethod = Image::FillMethod::Horizontal;
  progress.fillOrigin = Image::FillOrigin::Left;
  progress.fillAmount = 0.0f;
  progress.raycastTarget = false;
  game.modelProgressBar = progress;
}

void makeMiddle(SceneObject& canvas, GameManager& game) {
  SceneObject& icons =
      widget(canvas, "MiddleIcons",
             {.anchorMin = {1, 0.5f}, .anchorMax = {1, 0.5f}, .position = {-80, 200}, .size = {130, 130}});
  Button& reset = iconButton(icons, "Reset", fill(), palette::kInk, kGlyphReset, 72);
  reset.onClick.addListener(callOn(game.object(), "reset"));
  game.middleIcons = &icons;

  // Above the model and clear of the controls at the screen's sides.
  // Over the model, under the controls: the ring that points the hint out.
  Image& finder =
      image(canvas, "HintFinder", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .size = {120, 120}}, kFinder);
  finder.sprite = ringSprite();
  finder.raycastTarget = false;
  finder.setEnabled(false);
  finder.object().addComponent<HintFinder>().game = game;

  game.appricationText =
      label(canvas, "Appreciation", {.position = {0, 560}, .size = {900, 160}}, "", 88, kWord);
}

void makeStrip(SceneObject& canvas, GameManager& game) {
  // The banner keeps the bottom edge; the strip stands on it.
  Image& back = image(canvas, "Scroller",
                      {.anchorMin = {0, 0},
                       .anchorMax = {1, 0},
                       .position = {0, AdsDemoScript::kBannerReserve},
                       .size = {0, kStripHeight},
                       .pivot = {0.5f, 0}},
                      kStrip);
  SceneObject& scroller = back.object();
  scroller.addComponent<ScrollerController>();
  ScrollRect& scroll = scroller.addComponent<ScrollRect>();
  scroll.vertical = false;
  scroll.movementType = ScrollRect::MovementType::Clamped;
  // Only the cards on view, and one more on either side, exist as widgets.
  RecyclingList& cards = scroller.addComponent<RecyclingList>();
  cards.axis = RecyclingList::Axis::Horizontal;
  cards.paddingTop = cards.paddingBottom = 4.0f;
  cards.spacing = 4.0f;
  cards.margin = kCardSide + cards.spacing;
  scroller.addComponent<PartStrip>().game = game;

  // The cards sit to the right of their buttons; the scroll view's window onto the row moves
  // left as far, so the first and last cards keep the same margin from the strip's ends, while
  // the cards are clipped to the strip itself.
  const glm::vec3 part = partInLeaningButton();
  SceneObject& clip = widget(scroller, "Clip", fill(10));
  clip.addComponent<RectMask>();
  Place window = fill();
  window.position.x = -part.x * kStripScale;
  SceneObject& viewport = widget(clip, "Viewport", window);
  scroll.viewport = RectTransform::of(viewport);
  // The row runs where its cards stand in the middle of the strip.
  SceneObject& content = widget(viewport, "Content",
                                {.anchorMin = {0, 0.5f},
                                 .anchorMax = {0, 0.5f},
                                 .position = {0, -part.y * kStripScale},
                                 .size = {100, kCardSide},
                                 .pivot = {0, 0.5f}});
  content.transform().setLocalScale(glm::vec3(kStripScale));
  content.transform().setLocalEulerAngles(kStripTilt);
  scroll.content = RectTransform::of(content);
  game.buttonList = &content;
}

// The completion view's row: home, and the picture of the model to share or to save.
void makeBottomIcons(SceneObject& canvas, GameManager& game, UIManager& ui) {
  SceneObject& icons = widget(canvas, "BottomIcons",
                              {.anchorMin = {0, 0},
                               .anchorMax = {1, 0},
                               .position = {0, 80 + AdsDemoScript::kBannerReserve},
                               .size = {0, 220},
                               .pivot = {0.5f, 0}});
  SceneObject& controls = ui.object();
  iconButton(icons, "Home", {.position = {-320, 0}, .size = {260, 160}}, palette::kInk, kGlyphHome, 88)
      .onClick.addListener(callOn(controls, "home"));
  iconButton(icons, "Share", {.position = {0, 0}, .size = {260, 160}}, palette::kAccent, kGlyphShare, 88)
      .onClick.addListener(callOn(controls, "share"));
  iconButton(icons, "Save", {.position = {320, 0}, .size = {260, 160}}, palette::kInk, kGlyphSave, 88)
      .onClick.addListener(callOn(controls, "downloadImageToGallery"));
  icons.setActive(false);
  game.bottomIcons = &icons;
}

void makeToast(SceneObject& canvas) {
  SceneObject& toast = widget(canvas, "Toast", {.position = {0, -200}, .size = {860, 150}});
  toast.addComponent<CanvasGroup>();
  Image& card = image(toast, "Card", fill(), palette::kShade);
  card.raycastTarget = false;
  label(card.object(), "Message", fill(20), "", 48, palette::kWhite);
  toast.addComponent<Toast>();
  toast.addComponent<StoreNotice>();
}

}  // namespace

void buildMainScene(Engine& engine) {
  // First, so that it updates before the camera control and a held part button stops a turn.
  engine.createObject("EventSystem").addComponent<EventSystem>();
  // One player per process: the home screen's, unless this scene was opened first.
  if (!MusicManager::controller) createMusicObject(engine);
  createMyModelsObject(engine);

  UIManager& ui = makeUiManager(engine);
  GameManager& game = makeCamera(engine);
  makeWorld(engine, game);
  dressModelView(engine, game);
  addGroupCheer(engine, game);
  makeTemplates(engine, game);

  SceneObject& canvas = engine.createObject("Canvas");
  canvas.addComponent<Canvas>();
  makeTopBar(canvas, game, ui);
  makeMiddle(canvas, game);
  makeStrip(canvas, game);
  makeBottomIcons(canvas, game, ui);
  // The tutorial opens on a canvas of its own, drawn later: the part cards' 3D parts are drawn
  // after every flat widget of their canvas and would float over a panel on it.
  SceneObject& panels = engine.createObject("PanelCanvas");
  panels.addComponent<Canvas>().sortingOrder = 1;
  game.canvasParent = &panels;
  makePlayControls(canvas, game, ui);
  makeToast(canvas);
}

}  // namespace bloc
