/*
 * Takes a picture through the storage permission into the photo gallery. savetoGallery decides by
 * the permission's state and passes on to downloadToGallery, which names the file by product and
 * local time and confirms with a toast; calling downloadToGallery directly skips that first
 * permission check.
 */
#include "playui/gallery_saving.h"

#include "frontend/music_manager.h"
#include "frontend/small_components.h"
#include "platform/core/log.h"
#include "platform/device/permission.h"
#include "platform/device/photo_gallery.h"
#include "platform/io/app_info.h"

namespace bloc {

void GallerySaving::savetoGallery(const Picture& texture) {
  RuntimePermission& permission = RuntimePermission::current();
  switch (permission.check(kStoragePermission)) {
    case Permission::Granted:
      if (MusicManager::controller) MusicManager::controller->click();
      downloadToGallery(texture);
      break;
    case Permission::ShouldAsk:
      if (permission.request(kStoragePermission) == Permission::Granted) downloadToGallery(texture);
      break;
    case Permission::Denied:
      // The picture is not kept for later: after changing the setting, the player has to save
      // again.
      if (const Status opened = permission.openAppSettings(); !opened) Log::error(opened.error());
      break;
  }
}

void GallerySaving::downloadToGallery(const Picture& texture) {
  if (texture.empty()) {
    Log::error("There is no picture to save to the gallery");
    return;
  }
  const std::string album(AppInfo::productName());
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The gallery gives its own permission answer, and anything but Granted ends here without the
  // toast.
  if (PhotoGallery::current().save(texture, album, fileName(album, local)) != Permission::Granted) return;
  if (Toast::current) Toast::current->Show(std::string(kSavedToast), kToastSeconds);
}

std::string GallerySaving::fileName(std::string_view product, const std::tm& local) {
  // The stamp takes 19 characters and a terminator, well within the buffer.
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  return std::string(product) + "_" + stamp + ".png";
}

}  // namespace bloc
