#pragma once
// Saving a picture into the device's photo gallery, as the play screen's controls and the play
// controller both do with their own picture: the storage permission first, then the picture
// into the album named after the product, then a toast.

#include <ctime>
#include <string>
#include <string_view>

#include "platform/render/picture.h"

namespace bloc {

class GallerySaving {
 public:
  GallerySaving() = delete;

  static constexpr std::string_view kStoragePermission = "android.permission.WRITE_EXTERNAL_STORAGE";
  static constexpr std::string_view kSavedToast = "Saved to Gallery ";
  static constexpr float kToastSeconds = 1.5f;

  // Granted: the click sound, then the save. ShouldAsk: the system dialog; a grant saves
  // without the click, any other answer stops quietly. Denied: the app's settings page.
  static void savetoGallery(const Picture& texture);
  // The save itself, with the toast when the gallery has the picture.
  static void downloadToGallery(const Picture& texture);
  // product + "_" + "yyyy-MM-dd_HH-mm-ss" + ".png".
  static std::string fileName(std::string_view product, const std::tm& local);
};

}  // namespace bloc
