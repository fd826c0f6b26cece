/*
 * Builds the play screen's buttons, paint-bucket panel, alert line and fireworks camera, and hands
 * them to the UIManager through its fields. The work has two stages: makeUiManager runs first,
 * because other builders wire buttons to the object it returns, and makePlayControls fills in that
 * object once the canvas and middle icons exist. Presses go by method name through callOn, except
 * on the bucket button, whose own listener opens the panel.
 */
#include "scenes/main_scene_controls.h"

#include "level/global_values.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/layers.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "play/game_manager.h"
#include "playui/sharing.h"
#include "playui/ui_manager.h"
#include "scenes/main_scene_looks.h"
#include "scenes/widgets.h"

namespace bloc {
namespace {

constexpr float kSideButton = 130.0f;
constexpr float kSideStep = 160.0f;

void makeFireworksCamera(GameManager& game, UIManager& ui) {
  // A child of the main camera, so it looks where the player looks; it only adds the sparks.
  SceneObject& holder = game.object().createChild("FireworksCamera");
  Camera& sparks = holder.addComponent<Camera>();
  sparks.clearFlags = CameraClear::Depth;
  // The main camera leaves this layer out of its own mask, so the sparks are not drawn twice.
  sparks.cullingMask = layerBit(kFireworksLayer);
  sparks.depth = 1.0f;
  // The same lens values keep the sparks in line with the model. They are copied once, so the main
  // camera must be set up before this runs.
  if (const Camera* main = game.getComponent<Camera>()) {
    sparks.fieldOfView = main->fieldOfView;
    sparks.farClipPlane = main->farClipPlane;
  }
  ui.fireCrackersCamera = &holder;
}

// Home, the paint buckets, share and save, in a column with the play controller's reset.
void makeSideButtons(SceneObject& column, UIManager& ui, SceneObject& adsPanel, GameManager& game) {
  SceneObject& controls = ui.object();
  // Steps count from the column's centre, where reset stands: 1 gives y = 160, above it, and -3
  // gives y = -480.
  const auto at = [](float step) {
    return Place{.position = {0, step * kSideStep}, .size = glm::vec2(kSideButton)};
  };
  iconButton(column, "Home", at(1), palette::kInk, kGlyphHome, 64)
      .onClick.addListener(callOn(controls, "home"));

  // The bucket sits over its count.
  Button& buckets = iconButton(column, "Buckets", at(-1), palette::kAccent, kGlyphPaintBucket, 56);
  // Relies on iconButton naming the glyph's child Label. On a button 130 high the glyph takes 52
  // to 130 and the count 0 to 58.5.
  RectTransform::of(*buckets.object().findChild("Label"))
      .set({0, 0.4f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  ui.numberofHint =
      label(buckets.object(), "Count", {.anchorMin = {0, 0}, .anchorMax = {1, 0.45f}, .size = {0, 0}}, "", 40,
            palette::kInk);
  // The listener outlives this call, so it holds Refs and checks both before use.
  buckets.onClick.addListener([panel = Ref<SceneObject>(adsPanel), game = Ref<GameManager>(game)] {
    if (!panel || !game) return;
    game->click();
    // The camera takes no touches while the panel covers the model.
    GlobalValues::isPanelOpen = true;
    game->openepanel(panel.get());
  });

  iconButton(column, "Share", at(-2), palette::kInk, kGlyphShare, 64)
      .onClick.addListener(callOn(controls, "share"));
  iconButton(column, "Save", at(-3), palette::kInk, kGlyphSave, 64)
      .onClick.addListener(callOn(controls, "downloadImageToGallery"));
}

SceneObject& makeAdsPanel(SceneObject& canvas, UIManager& ui) {
  Image& shade = image(canvas, "AdsPanel", fill(), palette::kShade);
  Image& card = image(shade.object(), "Card", {.size = {860, 760}}, palette::kWhite);
  label(card.object(), "Title",
        {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .position = {0, -110}, .size = {-60, 120}},
        "Paint buckets", 72, palette::kInk);
  label(card.object(), "Offer", {.position = {0, 50}, .size = {-60, 200}},
        "Watch an ad and get\n" + std::to_string(UIManager::kBucketsForAnAd) + " paint buckets.", 48,
        palette::kInk);
  SceneObject& controls = ui.object();
  // Centres at -190 and 190 with widths of 340 leave 40 units between the two buttons.
  button(card.object(), "Watch",
         {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .position = {-190, 120}, .size = {340, 130}},
         palette::kAccent, "Watch ad", 48)
      .onClick.addListener(callOn(controls, "getpaintBucket"));
  button(card.object(), "Close",
         {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .position = {190, 120}, .size = {340, 130}},
         palette::kInk, "Close", 48)
      .onClick.addListener(callOn(controls, "closeAdsPanel"));
  shade.object().setActive(false);
  ui.AdsPanel = &shade.object();
  return shade.object();
}

}  // namespace

UIManager& makeUiManager(Engine& engine) {
  engine.createObject("Sharing").addComponent<Sharing>();
  return engine.createObject("PlayControls").addComponent<UIManager>();
}

// The panel is made before the side buttons because the bucket button's listener captures it.
void makePlayControls(SceneObject& canvas, GameManager& game, UIManager& ui) {
  ui.gameManager = game;
  makeFireworksCamera(game, ui);
  SceneObject& adsPanel = makeAdsPanel(canvas, ui);
  if (game.middleIcons) makeSideButtons(*game.middleIcons, ui, adsPanel, game);

  // Over the panel, so an alert about the offer shows while it is open.
  Text& alert = label(canvas, "Alert", {.position = {0, 520}, .size = {1000, 120}}, "", 52, palette::kAccent);
  alert.setEnabled(false);
  ui.alertMessage = alert;
}

}  // namespace bloc
