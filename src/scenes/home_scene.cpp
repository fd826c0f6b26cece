// The home scene, the app's first: the level files are installed before any level can be
// opened, a slowly scrolling voxel-tile background, the title "BLOC" written in letter by
// letter, the play, like, rate and share buttons, and the settings, tutorial and exit panels.

#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "camera/background_effect.h"
#include "frontend/home.h"
#include "frontend/small_components.h"
#include "level/global_values.h"
#include "level/move_json.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/io/resources.h"
#include "platform/render/camera.h"
#include "platform/render/layers.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/gradient.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "playui/sharing.h"
#include "scenes/scenes.h"
#include "scenes/widgets.h"

namespace bloc {
namespace {

constexpr glm::vec4 kSky{0.80f, 0.90f, 0.98f, 1.0f};
constexpr glm::vec4 kTileLight{0.86f, 0.93f, 0.99f, 1.0f};
constexpr glm::vec4 kTileDark{0.74f, 0.85f, 0.96f, 1.0f};
constexpr glm::vec4 kCard{1.0f, 1.0f, 1.0f, 0.96f};
constexpr glm::vec4 kToggleOff{0.78f, 0.80f, 0.86f, 1.0f};
constexpr glm::vec4 kToggleOn{0.30f, 0.72f, 0.45f, 1.0f};

// A checker of soft voxel tiles that repeats seamlessly, so it can scroll for ever.
std::shared_ptr<Texture> tileTexture() {
  constexpr int kSide = 1024;
  constexpr int kTile = 64;
  Picture picture(kSide, kSide, 3);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const bool dark = ((x / kTile) + (y / kTile)) % 2 == 1;
      glm::vec4 colour = dark ? kTileDark : kTileLight;
      // A lighter top-left rim and a darker bottom-right one give each tile a little depth.
      const int u = x % kTile;
      const int v = y % kTile;
      if (u < 6 || v >= kTile - 6) colour += glm::vec4(0.05f);
      if (u >= kTile - 6 || v < 6) colour -= glm::vec4(0.05f);
      picture.setPixel(x, y, glm::u8vec4(glm::clamp(colour, 0.0f, 1.0f) * 255.0f));
    }
  }
  auto texture = std::make_shared<Texture>(std::move(picture));
  texture->wrap = Texture::Wrap::Repeat;
  return texture;
}

void makeBackground(Engine& engine, Home& home) {
  SceneObject& view = engine.createObject("Main Camera");
  view.tag = "MainCamera";
  Camera& camera = view.addComponent<Camera>();
  camera.cullingMask = kGameLayers;
  camera.backgroundColor = kSky;
  camera.fieldOfView = 60.0f;

  // Far enough and large enough to fill any portrait or landscape window.
  SceneObject& wall = engine.createObject("Background");
  wall.transform().setPosition({0.0f, 0.0f, 10.0f});
  wall.transform().setLocalScale({24.0f, 24.0f, 1.0f});
  auto material = std::make_shared<Material>(glm::vec4(1.0f), false);
  material->texture = tileTexture();
  home.renderer = wall.addComponent<MeshRenderer>(Mesh::quad(), material);
}

// A panel over the whole screen: a shade that takes every touch, and a card in the middle.
SceneObject& makePanel(SceneObject& canvas, const std::string& name, glm::vec2 cardSize,
                       const std::string& heading) {
  Image& shade = image(canvas, name, fill(), palette::kShade);
  Image& card = image(shade.object(), "Card", {.size = cardSize}, kCard);
  label(card.object(), "Heading",
        {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .position = {0, -100}, .size = {-80, 130}}, heading, 76,
        palette::kInk);
  shade.object().setActive(false);
  return shade.object();
}

Toggle& makeToggle(SceneObject& card, const std::string& name, float y, const std::string& caption) {
  Image& row = image(card, name, {.position = {0, y}, .size = {760, 150}}, glm::vec4(0.0f));
  label(row.object(), "Label", {.anchorMin = {0, 0}, .anchorMax = {0.7f, 1}, .position = {20, 0}}, caption,
        60, palette::kInk, TextAnchor::MiddleLeft);
  Image& box = image(
      row.object(), "Box",
      {.anchorMin = {1, 0.5f}, .anchorMax = {1, 0.5f}, .position = {-90, 0}, .size = {180, 100}}, kToggleOff);
  box.raycastTarget = false;
  // The mark fades out when the toggle is off, leaving the grey box: green is on.
  Image& mark = image(box.object(), "Mark", fill(), kToggleOn);
  mark.raycastTarget = false;
  Toggle& toggle = row.object().addComponent<Toggle>();
  toggle.graphic = mark;
  return toggle;
}

void makeHomePanel(SceneObject& canvas, Home& home) {
  SceneObject& content = widget(canvas, "HomePanel", fill());
  home.homePanel = &content;

  // Four letters, written in one after the other.
  SceneObject& title =
      widget(content, "Title",
             {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .position = {0, -420}, .size = {900, 300}});
  const char* letters = "BLOC";
  for (int i = 0; i < 4; ++i) {
    Image& letter = image(title, std::string(1, letters[i]),
                          {.position = {-330.0f + 220.0f * i, 0}, .size = {200, 280}}, palette::kWhite);
    letter.sprite = Resources::load<Sprite>("Title/" + std::to_string(i));
    // The first three are written in by their fill; the last pops in by its scale, whole, so
    // its picture is a plain one that a fill amount does not cut.
    if (i < 3) {
      letter.type = Image::Type::Filled;
      letter.fillMethod = Image::FillMethod::Horizontal;
      letter.fillOrigin = Image::FillOrigin::Left;
    }
    letter.raycastTarget = false;
    letter.object().addComponent<TitleAnimation>();
  }
  home.title = &title;

  button(content, "Play", {.position = {0, 0}, .size = {560, 220}}, palette::kAccent, "Play", 96)
      .onClick.addListener(callOn(home.object(), "Play"));
  SceneObject& row =
      widget(content, "Links",
             {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .position = {0, 590}, .size = {960, 170}});
  iconButton(row, "Like", {.position = {-320, 0}, .size = {280, 150}}, palette::kInk, kGlyphLike, 72, "Like")
      .onClick.addListener(callOn(home.object(), "likeUs"));
  iconButton(row, "Rate", {.position = {0, 0}, .size = {280, 150}}, palette::kInk, kGlyphRate, 72, "Rate")
      .onClick.addListener(callOn(home.object(), "rateUs"));
  iconButton(row, "Share", {.position = {320, 0}, .size = {280, 150}}, palette::kInk, kGlyphShare, 72,
             "Share")
      .onClick.addListener(callOn(home.object(), "shareUs"));

  // Clear of the banner ad along the bottom edge.
  SceneObject& corner = widget(
      content, "Corner", {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .position = {0, 330}, .size = {0, 170}});
  iconButton(corner, "Settings", {.position = {-230, 0}, .size = {400, 150}}, palette::kInk, kGlyphSettings,
             72, "Settings")
      .onClick.addListener(callOn(home.object(), "setting"));
  Button& help = iconButton(corner, "HowToPlay", {.position = {230, 0}, .size = {400, 150}}, palette::kInk,
                            kGlyphHelp, 72, "How to play");
  help.onClick.addListener([self = Ref<Home>(home)] {
    if (self && self->tutorialPanel) self->openepanel(*self->tutorialPanel);
  });
}

void makeSettingPanel(SceneObject& canvas, Home& home) {
  SceneObject& panel = makePanel(canvas, "SettingPanel", {880, 1000}, "Settings");
  SceneObject& card = *panel.findChild("Card");
  home.music = makeToggle(card, "Music", 180, "Music");
  home.sound = makeToggle(card, "Sound", 0, "Sound effects");
  home.longPress = makeToggle(card, "LongPress", -180, "Long press");
  button(card, "Close",
         {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .position = {0, 120}, .size = {420, 140}},
         palette::kAccent, "Done")
      .onClick.addListener(callOn(home.object(), "closeSettingPanel"));
  home.settingPanel = &panel;
}

void makeExitPanel(SceneObject& canvas, Home& home) {
  SceneObject& panel = makePanel(canvas, "ExitPanel", {860, 620}, "Leave Bloc?");
  SceneObject& card = *panel.findChild("Card");
  label(card, "Question", {.position = {0, 30}, .size = {760, 120}}, "Your progress is saved.", 50,
        palette::kInk);
  button(card, "No",
         {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .position = {-200, 130}, .size = {340, 150}},
         palette::kInk, "No")
      .onClick.addListener(callOn(home.object(), "no"));
  button(card, "Yes",
         {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .position = {200, 130}, .size = {340, 150}},
         palette::kAccent, "Yes")
      .onClick.addListener(callOn(home.object(), "yes"));
  home.exitPanel = &panel;
}

void makeTutorialPanel(SceneObject& canvas, Home& home) {
  SceneObject& panel = makePanel(canvas, "TutorialPanel", {900, 1000}, "How to play");
  SceneObject& card = *panel.findChild("Card");
  // Text does not wrap by itself: the lines are laid out to fit the card.
  const char* lines[] = {"Pick a model, then drag the", "glowing part from the strip", "onto its place.",
                         "Turn the model with a finger,", "pinch or scroll to zoom."};
  for (int i = 0; i < 5; ++i) {
    label(card, "Line" + std::to_string(i), {.position = {0, 230.0f - 90.0f * i}, .size = {800, 90}},
          lines[i], 50, palette::kInk);
  }
  button(card, "Close",
         {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .position = {0, 120}, .size = {420, 140}},
         palette::kAccent, "Got it")
      .onClick.addListener([self = Ref<Home>(home)] {
        if (self && self->tutorialPanel) self->closepanel(*self->tutorialPanel);
      });
  home.tutorialPanel = &panel;
}

}  // namespace

void buildHomeScene(Engine& engine) {
  engine.createObject("EventSystem").addComponent<EventSystem>();
  // Installs the level files from its start step on, behind its loading panel, before anything
  // can open a level.
  MoveJSON& installer = engine.createObject("MoveJSON").addComponent<MoveJSON>();
  makeInstallPanel(engine, installer);

  engine.createObject("Sharing").addComponent<Sharing>();
  Home& home = engine.createObject("Home").addComponent<Home>();
  home.musicPrefab = &createMusicTemplate(engine);
  makeBackground(engine, home);

  SceneObject& canvas = engine.createObject("Canvas");
  canvas.addComponent<Canvas>();
  // Over the tiles, faintly: their colours drift one corner at a time; the light tiles beneath
  // keep every text and icon readable.
  SceneObject& tint = widget(canvas, "BackgroundTint", fill());
  tint.addComponent<CanvasGroup>().alpha = 0.28f;
  tint.addComponent<Image>().raycastTarget = false;
  tint.addComponent<Gradient>().colors = {kTileLight, kSky, glm::vec4(1.0f, 0.88f, 0.80f, 1.0f), kTileLight};
  tint.addComponent<BackGroundEffect>();
  makeHomePanel(canvas, home);
  makeSettingPanel(canvas, home);
  makeTutorialPanel(canvas, home);
  makeExitPanel(canvas, home);
  if (const std::shared_ptr<Sprite> shared = Resources::load<Sprite>("Icon/bloc"))
    home.icon = shared->texture;
  // The ads object, like the other process-wide objects, comes with the first visit only.
  if (!GlobalValues::isScriptPrefabInstantiated) createAdsObject(engine);
  createMyModelsObject(engine);
}

}  // namespace bloc
