/*
 * Runs the home screen: the title's animation, the three stored settings, the panels and the way
 * into the gallery. start() puts the stored settings into the toggles and then listens to them, so
 * each later change is passed on and stored. A panel opens in place of the home panel. Closing
 * takes two steps: closepanel() shrinks the panel, and the end of that tween calls
 * deactivePanel(), which hides it and brings the home panel back.
 */
#include "frontend/home.h"

#include <glm/vec3.hpp>

#include "frontend/music_manager.h"
#include "level/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/device/url_opener.h"
#include "platform/input/input.h"
#include "platform/io/prefs.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "playui/sharing.h"
#include "store/most_used_method.h"

namespace bloc {
namespace {

// Silent when no music player exists.
void clickSound() {
  if (MusicManager::controller) MusicManager::controller->click();
}

void openAddress(const std::string& address) {
  if (Status opened = UrlOpener::current().open(address); !opened) Log::error(opened.error());
}

void store(const char* key, bool on) {
  if (Status stored = Prefs::setInt(key, on ? 1 : 0); !stored) Log::error(stored.error());
}

// A setting never stored counts as on, because the default is 1.
bool storedOn(const char* key) { return Prefs::getInt(key, 1) == 1; }

}  // namespace

// Built once, on the first call. closepanel() names "deactivePanel" as a string, so renaming that
// method means changing the string here and there, which the compiler does not check.
const MethodTable& Home::methods() const {
  static const MethodTable table = MethodTable::of<Home>()
                                       .add("Play", &Home::Play)
                                       .add("likeUs", &Home::likeUs)
                                       .add("rateUs", &Home::rateUs)
                                       .add("shareUs", &Home::shareUs)
                                       .add("setting", &Home::setting)
                                       .add("closeSettingPanel", &Home::closeSettingPanel)
                                       .add("yes", &Home::yes)
                                       .add("no", &Home::no)
                                       .add("deactivePanel", &Home::deactivePanel);
  return table;
}

void Home::start() {
  titleAnimation();
  if (!GlobalValues::isScriptPrefabInstantiated) createProcessWideObjects();

  // Set before the handlers listen, so restoring the settings changes nothing.
  if (music) music->setIsOnWithoutNotify(storedOn("IsMusicOn"));
  if (sound) sound->setIsOnWithoutNotify(storedOn("IsSoundOn"));
  if (longPress) longPress->setIsOnWithoutNotify(storedOn("IsLongPress"));
  // The handlers hold this reference and test it, so a toggle that outlives the screen does not
  // call into a destroyed object.
  const Ref<Home> self(this);
  if (music)
    music->onValueChanged.addListener([self](bool on) {
      if (self) self->musicController(on);
    });
  if (sound)
    sound->onValueChanged.addListener([self](bool on) {
      if (self) self->soundController(on);
    });
  if (longPress)
    longPress->onValueChanged.addListener([self](bool on) {
      if (self) self->brushSelection(on);
    });
}

// Runs once per process: the flag set at the end makes later visits to the home screen skip it,
// even if there was no music prefab to create.
void Home::createProcessWideObjects() {
  // A scene opened before the first home visit (the play shortcut) may have made the player.
  if (!MusicManager::controller && musicPrefab) {
    SceneObject& player = engine().instantiate(*musicPrefab);
    player.setName("Music");
  }
  GlobalValues::initializeListOfList();
  GlobalValues::isScriptPrefabInstantiated = true;
}

// Handles at most four children of the title. The first three are filled in, the fourth grows.
// Their delays are 0.1, 0.6, 1.1 and 1.6 seconds and each takes 0.5, so one starts as the one
// before ends, and the title is complete after 2.1 seconds.
void Home::titleAnimation() {
  if (!title) return;
  for (int i = 0; i < 4 && i < static_cast<int>(title->childCount()); ++i) {
    SceneObject& letter = *title->child(i);
    // Emptied right away: the tween begins only after its delay, and until then the letter would
    // show whole.
    if (Image* picture = letter.getComponent<Image>()) picture->fillAmount = 0.0f;
    const float delay = 0.5f * static_cast<float>(i) + 0.1f;
    if (i < 3) {
      engine().tweens().valueTo(
          letter, 0.0f, 1.0f,
          {.time = 0.5f, .delay = delay, .ease = Ease::linear, .onupdate = "writingLetter"});
    } else {
      letter.transform().setLocalScale(glm::vec3(0.0f));
      engine().tweens().scaleTo(letter, glm::vec3(1.0f), {.time = 0.5f, .delay = delay});
    }
  }
}

void Home::update() {
  // Scaled by the frame's time, so the texture moves 0.03 a second at any frame rate.
  if (renderer) renderer->material().textureOffset.x += 0.03f * engine().deltaTime();
  if (!Input::getKeyDown(Key::Escape)) return;
  // Both states are read before anything closes, so the last test goes by what was open when the
  // key was pressed. Escape closes the settings or the tutorial, and asks about leaving only when
  // neither was open.
  const bool settingsOpen = settingPanel && settingPanel->activeSelf();
  const bool tutorialOpen = tutorialPanel && tutorialPanel->activeSelf();
  if (settingsOpen) closepanel(*settingPanel);
  if (tutorialOpen) closepanel(*tutorialPanel);
  if (!settingsOpen && !tutorialOpen && exitPanel) openepanel(*exitPanel);
}

void Home::openepanel(SceneObject& panel) {
  panel.setActive(true);
  if (homePanel) homePanel->setActive(false);
  // Starts at half size so that the tween has something to grow from; easeOutBack goes slightly
  // past full size before it settles.
  panel.transform().setLocalScale(glm::vec3(0.5f));
  engine().tweens().scaleTo(panel, glm::vec3(1.0f), {.time = 0.35f, .ease = Ease::easeOutBack});
}

// The panel stays active for the 0.3 seconds of the tween, since an inactive one could not be seen
// shrinking. It is passed along as the parameter, so one callback serves the different panels.
void Home::closepanel(SceneObject& panel) {
  engine().tweens().scaleTo(panel, glm::vec3(0.5f),
                            {.time = 0.3f,
                             .ease = Ease::easeInBack,
                             .oncomplete = "deactivePanel",
                             .oncompletetarget = &object(),
                             .oncompleteparams = &panel});
}

// The home panel comes back even when no panel is given.
void Home::deactivePanel(SceneObject* panel) {
  if (panel) panel->setActive(false);
  if (homePanel) homePanel->setActive(true);
}

void Home::Play() {
  clickSound();
  // Set before the scene loads, because the catalogue grid reads it to choose its view. With two
  // categories the gallery opens on the categories; with one or none it goes straight to models.
  GlobalValues::isCategoryScene = GlobalValues::categories.size() > 1;
  engine().loadScene("Gallery");
}

void Home::likeUs() {
  clickSound();
  openAddress(MostUsedMethod::Instance().getlikeUsLink());
}

void Home::rateUs() {
  clickSound();
  openAddress(MostUsedMethod::Instance().getRateUsLink());
}

void Home::shareUs() {
  clickSound();
  // Checked before use, since the sharing service may not exist on this screen.
  if (!Sharing::sharing) {
    Log::error("This screen has no sharing service; nothing was shared", &object());
    return;
  }
  // Without its picture the icon cannot be shared; the screen is, as the sharing service does
  // for an empty picture.
  Sharing::sharing->ShareScreenshotWithText(icon ? icon->picture() : Picture());
}

void Home::setting() {
  clickSound();
  if (settingPanel) openepanel(*settingPanel);
}

void Home::closeSettingPanel() {
  clickSound();
  if (settingPanel) closepanel(*settingPanel);
}

void Home::yes() {
  clickSound();
  engine().requestQuit();
}

void Home::no() {
  clickSound();
  if (exitPanel) closepanel(*exitPanel);
}

void Home::musicController(bool on) {
  // The player gets the opposite of the toggle: switching on calls music(false). The setting is
  // stored even when there is no player.
  if (MusicManager::controller) MusicManager::controller->music(!on);
  store("IsMusicOn", on);
}

void Home::soundController(bool on) {
  // Inverted in the same way as for the music.
  if (MusicManager::controller) MusicManager::controller->sound(!on);
  store("IsSoundOn", on);
}

// Only stores the choice; nothing on this screen changes with it.
void Home::brushSelection(bool on) { store("IsLongPress", on); }

}  // namespace bloc
