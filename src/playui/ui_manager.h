#pragma once
// The play screen's own controls: back and home, the device's back key, share and save to the
// gallery, the ads panel that offers paint buckets for watching an ad, and a short alert text.
// Playing the model is the play controller's; for leaving the screen this hands over to it.

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "ads/ads_calling.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/render/picture.h"
#include "platform/render/rect.h"
#include "platform/ui/canvas.h"

namespace bloc {

class GameManager;
class Text;

class UIManager : public AdsCalling {
 public:
  // ---- scene settings ----
  // A capture hides every canvas (the play screen's controls, the ad banner) and this.
  Ref<SceneObject> fireCrackersCamera;  // draws the fireworks over the model
  Ref<GameManager> gameManager;
  Ref<SceneObject> AdsPanel;
  Ref<Text> numberofHint;  // the paint-bucket count
  Ref<Text> alertMessage;

  // ---- run-time state ----
  glm::vec4 currentColor{1.0f};  // the main camera's background while a capture shows white
  Picture texture;               // screen-sized RGB; every capture overwrites it
  Rect rect;                     // the whole screen, as it was at the start

  static constexpr const char* kBucketKey = "numberofBucketPaint";
  static constexpr int32_t kBucketsForAnAd = 2;
  static constexpr float kAlertSeconds = 1.5f;
  static constexpr const char* kOfflineAlert = "Internet is not available.";
  static constexpr const char* kNoAdAlert = "Ads are not available.";
  static constexpr int32_t kShare = 0;
  static constexpr int32_t kSaveToGallery = 1;

  void back();
  void home();
  void closeAdsPanel();
  void getpaintBucket();
  void showAlertMessage(std::string message);
  void hideAlertMessage();
  bool CheckForInternet();
  void share();
  void downloadImageToGallery();
  // Reads the screen into `texture` once this frame is drawn, shows the controls again, then
  // shares it (kShare) or saves it to the gallery (kSaveToGallery).
  Routine saveCustomizeScreenshot(int32_t identifer);
  void disapperUIbeforeScreenshot();
  void apperUIAfterScreenshot();
  void savetoGallery();
  void downloadToGallery();

  const MethodTable& methods() const override;

 protected:
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void click() const;
  void backKey();
  bool interstitialReady() const;

  // Captures asked for before the last one was taken share one hiding of the controls, so the
  // first to finish neither shows them early nor lets the second save white as the background.
  int32_t capturesPending_ = 0;
  std::vector<Ref<Canvas>> hiddenCanvases_;
  bool fireworksWereShown_ = false;
};

}  // namespace bloc
