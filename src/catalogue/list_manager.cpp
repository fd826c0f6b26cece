/*
 * Drives the catalogue from taps and Escape. On start the per-category state is brought to size
 * before the lists are indexed; selection then reads the pressed tile's name, tag and lock marker
 * and either follows a promotion, opens a category, or records the chosen model and continues to a
 * panel or the play scene. The two views are one scene switched by GlobalValues::isCategoryScene,
 * so a change of view sets that flag first and then refreshes the title and the grid.
 */
#include "catalogue/list_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "ads/ads_manager.h"
#include "catalogue/my_models.h"
#include "catalogue/simple_demo.h"
#include "frontend/music_manager.h"
#include "level/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/io/prefs.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"

namespace bloc {
namespace {

void clickSound() {
  if (MusicManager::controller) MusicManager::controller->click();
}

// A name that is not a number gives 0, which selects the first entry.
int32_t nameAsInteger(const std::string& name) {
  int32_t value = 0;
  std::from_chars(name.data(), name.data() + name.size(), value);
  return value;
}

// A process may reach the catalogue without the home screen (from the play scene, a developer
// shortcut): every per-category list then gets one entry per category.
void sizeCatalogueState() {
  // At least one entry, so that index 0 is valid even with no categories named; the lists only
  // grow here, which keeps what they already hold.
  const std::size_t categories = std::max<std::size_t>(GlobalValues::categories.size(), 1);
  if (GlobalValues::totalModels.size() < categories) GlobalValues::totalModels.resize(categories, 0);
  if (GlobalValues::selectedModelsIndex.size() < categories)
    GlobalValues::selectedModelsIndex.resize(categories, 0);
  if (GlobalValues::listofList.size() < categories) GlobalValues::listofList.resize(categories);
  if (ListManager::loadedCategories.size() < categories)
    ListManager::loadedCategories.resize(categories, false);
  if (GlobalValues::currentCategory < 0 ||
      static_cast<std::size_t>(GlobalValues::currentCategory) >= categories)
    GlobalValues::currentCategory = 0;
  // With one category there is no category view: the catalogue opens on its models.
  if (GlobalValues::categories.size() < 2) GlobalValues::isCategoryScene = false;
}

}  // namespace

std::vector<bool> ListManager::loadedCategories;

bool ListManager::picturesLoaded(int32_t category) {
  return category >= 0 && static_cast<std::size_t>(category) < loadedCategories.size() &&
         loadedCategories[static_cast<std::size_t>(category)];
}

// Handlers are reached by these names, as closepanel does with "deactivePanel", so renaming an
// entry means changing every place that uses the string.
const MethodTable& ListManager::methods() const {
  static const MethodTable table = MethodTable::of<ListManager>()
                                       .add("selection", &ListManager::selection)
                                       .add("back", &ListManager::back)
                                       .add("closeUnLockPanel", &ListManager::closeUnLockPanel)
                                       .add("watchVideoAd", &ListManager::watchVideoAd)
                                       .add("yes", &ListManager::yes)
                                       .add("no", &ListManager::no)
                                       .add("yesRating", &ListManager::yesRating)
                                       .add("noRating", &ListManager::noRating)
                                       .add("PrivacyPolicy", &ListManager::PrivacyPolicy)
                                       .add("TermsOfuse", &ListManager::TermsOfuse)
                                       .add("askToRemove", &ListManager::askToRemove)
                                       .add("removeModel", &ListManager::removeModel)
                                       .add("keepModel", &ListManager::keepModel)
                                       .add("deactivePanel", &ListManager::deactivePanel)
                                       .add("loadingAsynScene", &ListManager::loadingAsynScene);
  return table;
}

void ListManager::start() {
  // A file taken out of the folder since the last visit hides its model from now on.
  MyModels::refresh();
  sizeCatalogueState();
  setTitle();
  if (loadingPanel) loadingPanel->setActive(true);
}

void ListManager::update() {
  if (renderer) {
    // Kept within one width so the offset never grows large enough to lose precision.
    renderer->uvRect.x = std::fmod(renderer->uvRect.x + kBackgroundSpeed * Time::deltaTime(), 1.0f);
  }
  if (!Input::getKeyDown(Key::Escape)) return;
  // One press closes one panel. The rating panel is tried first because it can lie over the resume
  // panel, and Escape does nothing while only the loading panel shows.
  if (isShown(ratingPanel)) {
    closepanel(ratingPanel.get());
  } else if (isShown(UnlockPanel)) {
    closepanel(UnlockPanel.get());
  } else if (isShown(resumePanel)) {
    closepanel(resumePanel.get());
  } else if (isShown(removePanel)) {
    closepanel(removePanel.get());
  } else if (!isShown(loadingPanel)) {
    back();
  }
}

bool ListManager::isShown(const Ref<SceneObject>& panel) const { return panel && panel->activeSelf(); }

void ListManager::setTitle() {
  if (title) title->sprite = titleSprites[GlobalValues::isCategoryScene ? 1 : 0];
}

void ListManager::back() {
  // From the models the way back is the category view, unless there are fewer than two categories
  // and so no such view.
  if (GlobalValues::categories.size() < 2 || GlobalValues::isCategoryScene) {
    engine().loadScene("Home");
    return;
  }
  GlobalValues::isCategoryScene = true;
  setTitle();
  if (simpleDemo) simpleDemo->loadData();
}

void ListManager::openCategory(int32_t category) {
  GlobalValues::isCategoryScene = false;
  setTitle();
  // Set before loading starts, because loadingAllSprites(0) takes its category from here; the
  // sizing that follows may put an out-of-range value back to 0.
  GlobalValues::currentCategory = category;
  sizeCatalogueState();
  if (picturesLoaded(category)) {
    if (simpleDemo) simpleDemo->loadData();
  } else {
    if (backgroundPanel) backgroundPanel->setActive(false);
    if (loadingPanel) loadingPanel->setActive(true);
    loadingAllSprites(0);
  }
}

void ListManager::selection() {
  clickSound();
  EventSystem* events = EventSystem::current();
  SceneObject* pressed = events ? events->currentSelectedGameObject() : nullptr;
  if (!pressed) return;
  // Kept so that no() can reset this tile's caption and picture.
  current = pressed;
  const int32_t a = nameAsInteger(pressed->name());

  // Checked before the view, since promotion tiles appear among categories as well as models and
  // their names are ordinals, not indices.
  if (pressed->tag == "Ads") {
    if (adsManager) adsManager->adsSelection(*pressed);
    return;
  }
  if (GlobalValues::isCategoryScene) {
    openCategory(a);
    return;
  }

  const int32_t category = GlobalValues::currentCategory;
  // The player's own models keep their numbers when others are removed: the tile's entry
  // index is not the model's number there.
  const int32_t model = MyModels::modelNumber(category, a);
  // A tile left from a list that has shrunk since (a model removed) has nothing to open.
  if (model < 0) return;
  GlobalValues::currentModel = model;
  // Keeps the entry index, whereas currentModel holds the model number used in preference keys.
  GlobalValues::selectedModelsIndex[static_cast<std::size_t>(category)] = a;
  // The marker's state was set by fillTile, and it comes before progress: a locked model opens the
  // unlock panel even if it has been started.
  SceneObject* lock = pressed->child(1);
  if (lock && lock->activeSelf()) {
    openPanel(UnlockPanel.get());
    return;
  }
  // Any stored progress, a finished 100 included, asks whether to resume or start over; only an
  // untouched model goes straight to the play scene.
  if (Prefs::getFloat("P" + std::to_string(category) + "-" + std::to_string(GlobalValues::currentModel)) !=
      0.0f) {
    openPanel(resumePanel.get());
    return;
  }
  if (backgroundPanel) backgroundPanel->setActive(false);
  if (loadingPanel) loadingPanel->setActive(true);
  googleInterstitialAds();
  startRoutine(loadingAsynScene());
}

}  // namespace bloc
