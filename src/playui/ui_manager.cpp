#include "playui/ui_manager.h"

#include "ads/ads_script.h"
#include "frontend/music_manager.h"
#include "level/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/io/connectivity.h"
#include "platform/io/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/screen_capture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "play/game_manager.h"
#include "playui/gallery_saving.h"
#include "playui/sharing.h"

namespace bloc {

const MethodTable& UIManager::methods() const {
  static const MethodTable table = MethodTable::of<UIManager>()
                                       .add("back", &UIManager::back)
                                       .add("home", &UIManager::home)
                                       .add("closeAdsPanel", &UIManager::closeAdsPanel)
                                       .add("getpaintBucket", &UIManager::getpaintBucket)
                                       .add("showAlertMessage", &UIManager::showAlertMessage)
                                       .add("hideAlertMessage", &UIManager::hideAlertMessage)
                                       .add("share", &UIManager::share)
                                       .add("downloadImageToGallery", &UIManager::downloadImageToGallery)
                                       .add("saveCustomizeScreenshot", &UIManager::saveCustomizeScreenshot)
                                       .add("savetoGallery", &UIManager::savetoGallery)
                                       .add("downloadToGallery", &UIManager::downloadToGallery);
  return table;
}

void UIManager::start() {
  // The screen size is taken once: the play scene does not follow a resized window.
  rect = {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  texture = Picture(Screen::width(), Screen::height(), 3);
  if (numberofHint) numberofHint->text = std::to_string(Prefs::getInt(kBucketKey, kBucketsForAnAd));
}

void UIManager::update() {
  if (Input::getKeyDown(Key::Escape)) backKey();
}

void UIManager::onDestroy() {
  // No panel of this screen outlives it, whichever way the screen was left.
  GlobalValues::isPanelOpen = false;
}

void UIManager::backKey() {
  if (AdsPanel && AdsPanel->activeSelf()) {
    closeAdsPanel();
    return;
  }
  googleInterstitialAds();
  if (!gameManager) return;
  const Ref<SceneObject>& tutorial = gameManager->videoPlayerObject;
  if (!tutorial) {
    gameManager->back();
  } else if (tutorial->activeSelf()) {
    // Out of the tutorial before a part was placed: there is no progress to save.
    GlobalValues::isPanelOpen = false;
    engine().loadScene("Gallery");
  }
}

void UIManager::back() {
  click();
  if (gameManager) gameManager->back();
}

void UIManager::home() {
  click();
  googleInterstitialAds();
  if (gameManager) gameManager->setValues(1);
}

void UIManager::closeAdsPanel() {
  click();
  if (AdsPanel) AdsPanel->setActive(false);
  GlobalValues::isPanelOpen = false;
}

void UIManager::getpaintBucket() {
  click();
  if (!CheckForInternet()) {
    showAlertMessage(kOfflineAlert);
    return;
  }
  if (!interstitialReady()) {
    showAlertMessage(kNoAdAlert);
    return;
  }
  rewardVideoAds();
  if (Status stored = Prefs::setInt(kBucketKey, kBucketsForAnAd); !stored) {
    Log::error("Cannot store the paint buckets: " + stored.error());
  }
  if (numberofHint) numberofHint->text = std::to_string(Prefs::getInt(kBucketKey, kBucketsForAnAd));
  closeAdsPanel();
}

void UIManager::showAlertMessage(std::string message) {
  if (alertMessage) {
    alertMessage->text = std::move(message);
    alertMessage->setEnabled(true);
  }
  cancelInvoke("hideAlertMessage");
  invoke("hideAlertMessage", kAlertSeconds);
}

void UIManager::hideAlertMessage() {
  if (alertMessage) alertMessage->setEnabled(false);
}

bool UIManager::CheckForInternet() { return Connectivity::isOnline(); }

// Without the ads object there is no ad to offer.
bool UIManager::interstitialReady() const {
  return Ads_Script::current && Ads_Script::current->IsInterReady();
}

void UIManager::share() {
  click();
  disapperUIbeforeScreenshot();
  startRoutine("saveCustomizeScreenshot", kShare);
}

void UIManager::downloadImageToGallery() {
  click();
  disapperUIbeforeScreenshot();
  startRoutine("saveCustomizeScreenshot", kSaveToGallery);
}

Routine UIManager::saveCustomizeScreenshot(int32_t identifer) {
  // The frame with the controls hidden has to be drawn first.
  co_await endOfFrame();
  const RectInt whole{static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                      static_cast<int>(rect.height)};
  const bool read = ScreenCapture::available();
  if (read) {
    texture = ScreenCapture::readPixels(whole);
  } else {
    Log::error("No screen to take the picture from");
  }
  apperUIAfterScreenshot();
  if (!read) co_return;
  if (identifer == kShare) {
    if (Sharing::sharing) {
      Sharing::sharing->ShareScreenshotWithText(texture);
    } else {
      Log::error("This screen has no sharing service; nothing was shared");
    }
  } else if (identifer == kSaveToGallery) {
    savetoGallery();
  }
}

// The controls go by switching off every canvas, never by switching the controls themselves:
// the play controller switches the bottom row and the part strip when the completion view
// opens or closes, which may happen in the very frame of a capture. The ad banner is a canvas
// too; on a phone it is a view of its own that a capture of the game's frame never holds.
void UIManager::disapperUIbeforeScreenshot() {
  if (capturesPending_++ > 0) return;
  hiddenCanvases_.clear();
  for (Canvas* canvas : Canvas::inDrawOrder(engine())) {
    canvas->setEnabled(false);
    hiddenCanvases_.push_back(canvas);
  }
  fireworksWereShown_ = fireCrackersCamera && fireCrackersCamera->activeSelf();
  if (fireCrackersCamera) fireCrackersCamera->setActive(false);
  if (Camera* view = Camera::main()) {
    currentColor = view->backgroundColor;
    view->backgroundColor = glm::vec4(1.0f);
  }
}

void UIManager::apperUIAfterScreenshot() {
  if (capturesPending_ == 0 || --capturesPending_ > 0) return;
  for (const Ref<Canvas>& canvas : hiddenCanvases_) {
    if (canvas) canvas->setEnabled(true);
  }
  hiddenCanvases_.clear();
  if (fireCrackersCamera) fireCrackersCamera->setActive(fireworksWereShown_);
  if (Camera* view = Camera::main()) view->backgroundColor = currentColor;
}

void UIManager::savetoGallery() { GallerySaving::savetoGallery(texture); }

void UIManager::downloadToGallery() { GallerySaving::downloadToGallery(texture); }

void UIManager::click() const {
  if (MusicManager::controller) MusicManager::controller->click();
}

}  // namespace bloc
