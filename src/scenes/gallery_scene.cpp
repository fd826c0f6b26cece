// The catalogue scene: a drifting background; the main content (title, back button, the grid
// of model tiles, the privacy and terms links); the unlock, resume and rating panels; the
// loading panel over everything; and the toast.
//
// The grid works in its own units, in which a row is 190 tall: it is drawn 2.6 times larger,
// so two tiles of a row fill the screen's width. Captions undo that scale, so their text is
// rasterised as sharply as the rest of the screen.

#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "camera/background_effect.h"
#include "camera/icon_rotater.h"
#include "catalogue/cell_view.h"
#include "catalogue/list_manager.h"
#include "catalogue/model_shelf.h"
#include "catalogue/simple_demo.h"
#include "frontend/small_components.h"
#include "frontend/store_notice.h"
#include "platform/core/engine.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/gradient.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/recycling_list.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "scenes/scenes.h"
#include "scenes/widgets.h"

namespace bloc {
namespace {

constexpr float kGridScale = 2.6f;
// The grid keeps the reference width, so a wider window shows its tiles in their own shape.
constexpr float kGridWidth = 1080.0f - 40.0f;
// Two squares of the background pattern span the reference width.
constexpr float kPatternSquare = 1080.0f / 2.0f;
constexpr float kTileGap = 6.0f;  // grid units between a tile and its row's edges
// The title above the grid; below it the links, standing clear of the ad banner at the bottom.
constexpr float kTopInset = 270.0f;
constexpr float kLinksHeight = 190.0f;
constexpr float kBottomInset = 250.0f;
constexpr glm::vec4 kSkyTint{0.86f, 0.93f, 1.0f, 1.0f};
constexpr glm::vec4 kTile{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kPanelInk{0.20f, 0.22f, 0.30f, 1.0f};
constexpr const char* kGlyphDelete = "\uE872";  // a bin

std::shared_ptr<Sprite> art(const std::string& name) { return Resources::load<Sprite>("Catalogue/" + name); }

// Keeps its object as large as its parent once its own scale is taken into account.
class FillParentScaled final : public Component {
 protected:
  void lateUpdate() override {
    SceneObject* parent = object().parent();
    if (!parent) return;
    const Rect outer = RectTransform::of(*parent).rect();
    const float scale = transform().localScale().x;
    if (scale <= 0.0f) return;
    RectTransform& own = RectTransform::of(object());
    const glm::vec2 size(outer.width / scale, outer.height / scale);
    if (own.sizeDelta() != size) own.set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  }
};

// Keeps the background pattern's squares square and of one size on any window; the scroll
// along x (the catalogue's drift) is left as it is.
class SquarePattern final : public Component {
 protected:
  void lateUpdate() override {
    Image* image = object().getComponent<Image>();
    if (!image) return;
    const Rect shown = RectTransform::of(object()).rect();
    if (shown.width <= 0.0f || shown.height <= 0.0f) return;
    image->uvRect.width = shown.width / kPatternSquare;
    image->uvRect.height = shown.height / kPatternSquare;
  }
};

void makeTile(SceneObject& row, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
              ListManager& list) {
  SceneObject& tile = widget(
      row, name, {.anchorMin = anchorMin, .anchorMax = anchorMax, .size = {-2 * kTileGap, -2 * kTileGap}});
  Image& card = tile.addComponent<Image>();
  card.color = kTile;
  card.sprite = art("tile");
  tile.addComponent<Button>().onClick.addListener(callOn(list.object(), "selection"));

  Image& picture = image(tile, "Picture", fill(), glm::vec4(1.0f));
  picture.raycastTarget = false;
  Image& lock = image(tile, "Lock",
                      {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .position = {-30, -30}, .size = {44, 44}},
                      glm::vec4(1.0f));
  lock.sprite = art("lock");
  lock.raycastTarget = false;
  // In screen units again: the caption along the tile's bottom edge, right-aligned for models.
  SceneObject& caption = widget(
      tile, "Caption", {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .position = {0, 16}, .size = {-24, 24}});
  Text& text = label(caption, "Text", {}, "", 40, kPanelInk, TextAnchor::MiddleRight);
  text.object().transform().setLocalScale(glm::vec3(1.0f / kGridScale));
  text.object().addComponent<FillParentScaled>();
  RectTransform::of(text.object()).set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Child 3, on the tiles of the player's own models only. Its glyph is drawn at screen
  // size, as the caption is, so it is as sharp.
  Button& remove = iconButton(
      tile, "Remove", {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .position = {30, -30}, .size = {44, 44}},
      glm::vec4(1.0f, 1.0f, 1.0f, 0.85f), kGlyphDelete, static_cast<int>(30 * kGridScale));
  remove.onClick.addListener(callOn(list.object(), "askToRemove"));
  SceneObject& glyph = *remove.object().findChild("Label");
  glyph.transform().setLocalScale(glm::vec3(1.0f / kGridScale));
  glyph.addComponent<FillParentScaled>();
}

SceneObject& makeRowTemplate(Engine& engine, ListManager& list) {
  SceneObject& row = engine.createTemplate("Cell");
  RectTransform::of(row);
  row.addComponent<CellView>();
  makeTile(row, "0", {0.0f, 0.0f}, {0.5f, 1.0f}, list);
  makeTile(row, "1", {0.5f, 0.0f}, {1.0f, 1.0f}, list);
  return row;
}

void makeGrid(SceneObject& content, ListManager& list, Engine& engine) {
  SceneObject& frame = widget(content, "GridFrame",
                              {.anchorMin = {0.5f, 0},
                               .anchorMax = {0.5f, 1},
                               .position = {0, (kBottomInset - kTopInset) / 2},
                               .size = {kGridWidth, -(kTopInset + kBottomInset)}});
  SceneObject& grid = widget(frame, "Grid", {});
  grid.transform().setLocalScale(glm::vec3(kGridScale));
  grid.addComponent<FillParentScaled>();
  grid.addComponent<RectMask>();
  // Catches drags between tiles too.
  grid.addComponent<Image>().color = glm::vec4(0.0f);
  ScrollRect& scroll = grid.addComponent<ScrollRect>();
  scroll.horizontal = false;
  scroll.movementType = ScrollRect::MovementType::Clamped;
  scroll.content = RectTransform::of(grid.createChild("Content"));
  RecyclingList& rows = grid.addComponent<RecyclingList>();
  rows.paddingBottom = 10.0f;
  SimpleDemo& source = grid.addComponent<SimpleDemo>();
  source.scroller = rows;
  source.listManager = list;
  source.cellViewPrefab = &makeRowTemplate(engine, list);
  list.simpleDemo = source;
}

void makeContent(SceneObject& canvas, ListManager& list, Engine& engine) {
  SceneObject& content = widget(canvas, "BackgroundPanel", fill());
  list.backgroundPanel = &content;
  Image& title =
      image(content, "Title",
            {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .position = {0, -150}, .size = {760, 190}},
            glm::vec4(1.0f));
  title.raycastTarget = false;
  list.title = title;
  list.titleSprites = {art("title_models"), art("title_categories")};
  iconButton(content, "Back",
             {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .position = {95, -150}, .size = {130, 120}},
             kPanelInk, kGlyphBack, 72)
      .onClick.addListener(callOn(list.object(), "back"));
  makeGrid(content, list, engine);

  SceneObject& links =
      widget(content, "Links",
             {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .position = {0, kLinksHeight}, .size = {0, 90}});
  Button& privacy =
      button(links, "Privacy",
             {.anchorMin = {0.5f, 0.5f}, .anchorMax = {0.5f, 0.5f}, .position = {-230, 0}, .size = {420, 80}},
             glm::vec4(1, 1, 1, 0.6f), "Privacy Policy", 36);
  privacy.onClick.addListener(callOn(list.object(), "PrivacyPolicy"));
  Button& terms =
      button(links, "Terms",
             {.anchorMin = {0.5f, 0.5f}, .anchorMax = {0.5f, 0.5f}, .position = {230, 0}, .size = {420, 80}},
             glm::vec4(1, 1, 1, 0.6f), "Terms of Use", 36);
  terms.onClick.addListener(callOn(list.object(), "TermsOfuse"));
  for (Button* link : {&privacy, &terms}) {
    if (Text* text = link->object().getComponentInChildren<Text>()) text->color = kPanelInk;
  }
}

// A card in the middle of the screen with a message and two buttons; inactive until opened.
SceneObject& makePanel(SceneObject& canvas, ListManager& list, const char* name, const std::string& message,
                       const char* yesCaption, const char* yesMethod, const char* noCaption,
                       const char* noMethod) {
  Image& card = image(canvas, name, {.size = {900, 700}}, glm::vec4(1.0f));
  card.sprite = art("panel");
  label(card.object(), "Message", {.position = {0, 90}, .size = {780, 360}}, message, 56, kPanelInk);
  button(card.object(), "Yes", {.position = {-205, -220}, .size = {360, 140}}, palette::kAccent, yesCaption,
         50)
      .onClick.addListener(callOn(list.object(), yesMethod));
  button(card.object(), "No", {.position = {205, -220}, .size = {360, 140}}, kPanelInk, noCaption, 50)
      .onClick.addListener(callOn(list.object(), noMethod));
  card.object().setActive(false);
  return card.object();
}

void makePanels(SceneObject& canvas, ListManager& list) {
  list.UnlockPanel = &makePanel(canvas, list, "UnlockPanel", "Watch a short video\nto unlock this model.",
                                "Watch", "watchVideoAd", "Close", "closeUnLockPanel");
  list.resumePanel =
      &makePanel(canvas, list, "ResumePanel", "Go on where you left off,\nor start this model over?",
                 "Continue", "yes", "Start over", "no");
  list.ratingPanel = &makePanel(canvas, list, "RatingPanel", "Enjoying Bloc?\nA rating helps us a lot.",
                                "Rate", "yesRating", "Later", "noRating");
  list.removePanel =
      &makePanel(canvas, list, "RemovePanel", "", "Remove", "removeModel", "Keep", "keepModel");
  list.removeMessage = list.removePanel->findChild("Message")->getComponent<Text>();

  // Over everything, and it takes every touch while it shows.
  Image& loading = image(canvas, "LoadingPanel", fill(), glm::vec4(0.93f, 0.95f, 0.98f, 1.0f));
  label(loading.object(), "Message", {.position = {0, -130}, .size = {800, 160}}, "Loading...", 64,
        kPanelInk);
  Text& spinner = label(loading.object(), "Spinner", {.position = {0, 60}, .size = {200, 200}}, kGlyphLoading,
                        150, palette::kAccentInk);
  spinner.font = kIconFont;
  spinner.object().addComponent<IconRotater>();
  list.loadingPanel = &loading.object();
}

// Over the top of the grid while a model of the player's own is imported: a bar that fills
// with the file's name on it. And, in the grid's place, where to put models while there are none.
void makeMyModelsViews(SceneObject& canvas, ModelShelf& shelf) {
  SceneObject& content = *canvas.findChild("BackgroundPanel");
  Image& card =
      image(content, "ImportProgress",
            {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .position = {0, -330}, .size = {940, 96}},
            palette::kShade);
  card.raycastTarget = false;
  Image& bar = image(card.object(), "Bar", fill(8), palette::kAccent);
  bar.raycastTarget = false;
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.fillOrigin = Image::FillOrigin::Left;
  bar.fillAmount = 0.0f;
  shelf.progressBar = bar;
  shelf.progressText = label(card.object(), "Message", fill(12), "", 40, palette::kWhite);
  shelf.progressPanel = &card.object();
  card.object().setActive(false);

  Text& empty = label(*content.findChild("GridFrame"), "EmptyView", fill(30), "", 40, kPanelInk);
  shelf.emptyText = empty;
  shelf.emptyView = &empty.object();
  empty.object().setActive(false);
}

void makeToast(SceneObject& canvas) {
  SceneObject& toast =
      // Tall enough for three lines: a refused file's name and the reason.
      widget(canvas, "Toast",
             {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .position = {0, 360}, .size = {960, 230}});
  toast.addComponent<CanvasGroup>();
  Image& card = image(toast, "Card", fill(), palette::kShade);
  card.raycastTarget = false;
  label(card.object(), "Message", fill(20), "", 44, palette::kWhite);
  toast.addComponent<Toast>();
  // Progress the store lost shows here first, so the player is told here, once the pictures
  // have loaded.
  toast.addComponent<StoreNotice>().cover = canvas.findChild("LoadingPanel");
}

}  // namespace

void buildGalleryScene(Engine& engine) {
  engine.createObject("EventSystem").addComponent<EventSystem>();
  if (!engine.find("Music")) createMusicObject(engine);
  // Makes the process's ads object if no scene before did (the play shortcut skips the home
  // screen's frames); the catalogue's videos and interstitials come from it.
  createAdsObject(engine);

  // First, so that its start shows the loading panel before the grid's start may hide it.
  SceneObject& controller = engine.createObject("ListManager");
  ListManager& list = controller.addComponent<ListManager>();
  list.privacyPolicyAddress = Settings::text("addresses.privacyPolicy");
  list.termsOfUseAddress = Settings::text("addresses.termsOfUse");
  list.adsManager = engine.createObject("AdsManager").addComponent<AdsManager>();
  // Before the grid, so the folder has been looked at when the grid first counts the models.
  ModelShelf& shelf = engine.createObject("ModelShelf").addComponent<ModelShelf>();
  shelf.listManager = list;
  createMyModelsObject(engine);

  SceneObject& canvas = engine.createObject("Canvas");
  canvas.addComponent<Canvas>();
  Image& background = image(canvas, "Background", fill(), kSkyTint);
  background.raycastTarget = false;
  if (std::shared_ptr<Sprite> pattern = art("background")) {
    pattern->texture->wrap = Texture::Wrap::Repeat;
    background.sprite = pattern;
    background.uvRect = {0.0f, 0.0f, 1080.0f / kPatternSquare, 1920.0f / kPatternSquare};
    background.object().addComponent<SquarePattern>();
  }
  list.renderer = background;
  // Over the pattern, faintly: its colours drift one corner at a time, while the light pattern
  // beneath keeps every text and icon readable.
  SceneObject& tint = widget(canvas, "BackgroundTint", fill());
  tint.addComponent<CanvasGroup>().alpha = 0.28f;
  tint.addComponent<Image>().raycastTarget = false;
  tint.addComponent<Gradient>().colors = {kSkyTint, glm::vec4(0.80f, 0.90f, 1.0f, 1.0f),
                                          glm::vec4(1.0f, 0.88f, 0.80f, 1.0f), kSkyTint};
  tint.addComponent<BackGroundEffect>();
  makeContent(canvas, list, engine);
  makeMyModelsViews(canvas, shelf);
  makePanels(canvas, list);
  makeToast(canvas);
}

}  // namespace bloc
