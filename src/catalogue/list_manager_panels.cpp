// The catalogue's panels: opening and closing them, the resume panel's two answers, the
// rating prompt, and the links.

#include <glm/vec3.hpp>

#include "catalogue/list_manager.h"
#include "frontend/music_manager.h"
#include "level/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/url_opener.h"
#include "platform/io/connectivity.h"
#include "platform/io/prefs.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "store/most_used_method.h"

namespace bloc {
namespace {

void clickSound() {
  if (MusicManager::controller) MusicManager::controller->click();
}

void openAddress(const std::string& address) {
  if (Status opened = UrlOpener::current().open(address); !opened) Log::error(opened.error());
}

}  // namespace

void ListManager::openPanel(SceneObject* panel) {
  if (!panel) return;
  panel->setActive(true);
  if (backgroundPanel) backgroundPanel->setActive(false);
  // The closing tween leaves the scale at 0, so the starting size is set on each opening.
  panel->transform().setLocalScale(glm::vec3(0.5f));
  engine().tweens().scaleTo(*panel, glm::vec3(1.0f), {.time = kOpenSeconds, .ease = Ease::easeOutBack});
}

// The panel stays active, and isShown true, until the 0.3 s tween ends and calls deactivePanel by
// its name in methods() with this panel as the argument.
void ListManager::closepanel(SceneObject* panel) {
  if (!panel) return;
  engine().tweens().scaleTo(*panel, glm::vec3(0.0f),
                            {.time = kCloseSeconds,
                             .ease = Ease::easeInBack,
                             .oncomplete = "deactivePanel",
                             .oncompletetarget = object(),
                             .oncompleteparams = panel});
}

void ListManager::deactivePanel(SceneObject* panel) {
  // Has to come before the check below, or the closing panel would count as open and the main
  // content would stay hidden.
  if (panel) panel->setActive(false);
  // Another panel may still be open under this one (the rating panel over the resume panel).
  const bool panelOpen =
      isShown(UnlockPanel) || isShown(resumePanel) || isShown(ratingPanel) || isShown(removePanel);
  if (backgroundPanel && !panelOpen) backgroundPanel->setActive(true);
}

void ListManager::closeUnLockPanel() {
  clickSound();
  closepanel(UnlockPanel.get());
}

void ListManager::yes() {
  clickSound();
  googleInterstitialAds();
  // Switched off at once rather than through closepanel, whose end would bring the main content
  // back while the play scene is loading.
  if (resumePanel) resumePanel->setActive(false);
  startRoutine(loadingAsynScene());
}

void ListManager::no() {
  clickSound();
  const int32_t category = GlobalValues::currentCategory;
  const int32_t model = GlobalValues::currentModel;
  // For category 2 and model 5 the keys below are "S2-5" and "P2-5".
  const std::string key = std::to_string(category) + "-" + std::to_string(model);
  // One transaction: a crash between two deletions would leave a place in a model with no progress.
  const PreferenceWrite forget[] = {{"S" + key, std::nullopt}, {"P" + key, std::nullopt}};
  if (Status deleted = Prefs::setAll(forget); !deleted) Log::error(deleted.error());
  std::shared_ptr<Sprite> shipped = startingPicture(category, model);
  // A category marked as loaded is not read again when it is next opened, so the stored list has
  // to drop the old picture here as well as the tile.
  auto& pictures = GlobalValues::listofList[static_cast<std::size_t>(category)];
  if (model >= 0 && static_cast<std::size_t>(model) < pictures.size()) {
    pictures[static_cast<std::size_t>(model)] = shipped;
  }
  // The tile keeps what it shows until SetData fills it again, so its caption and picture are
  // changed by hand.
  if (current) {
    if (SceneObject* caption = current->child(2)) {
      if (Text* text = caption->getComponentInChildren<Text>(true)) text->text = "0%";
    }
    if (SceneObject* picture = current->child(0)) {
      if (Image* image = picture->getComponent<Image>()) image->sprite = shipped;
    }
  }
  if (resumePanel) resumePanel->setActive(false);
  startRoutine(loadingAsynScene());
}

void ListManager::openRatingPanel() {
  // This scene is about to be replaced by a fresh one, which asks in its turn.
  if (reloading_) return;
  // Asks when the counter is exactly 1 and no earlier yes is stored; the increment makes later
  // calls return here while the counter stays above 1.
  if (GlobalValues::numberofScreenOpen != 1 || Prefs::getInt("remindLater") != 0) return;
  ++GlobalValues::numberofScreenOpen;
  openPanel(ratingPanel.get());
}

void ListManager::yesRating() {
  openAddress(MostUsedMethod::Instance().getRateUsLink());
  closepanel(ratingPanel.get());
  // Stops the prompt in later runs too, whereas noRating stores nothing and leaves it free to
  // return.
  if (Status stored = Prefs::setInt("remindLater", 1); !stored) Log::error(stored.error());
}

void ListManager::noRating() { closepanel(ratingPanel.get()); }

void ListManager::PrivacyPolicy() { openAddress(privacyPolicyAddress); }

void ListManager::TermsOfuse() { openAddress(termsOfUseAddress); }

bool ListManager::CheckForInternet() { return Connectivity::isOnline(); }

}  // namespace bloc
