// The finished model's picture: taken from the screen, cropped to the model's frame and sized
// so its larger side is `imageSizeLimit` pixels. For a finished model it becomes the model's
// list thumbnail, on disk and in the catalogue's picture list; it can also go to the gallery.

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>
#include <utility>

#include "level/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/atomic_file.h"
#include "platform/io/data_folders.h"
#include "platform/io/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/screen_capture.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "play/game_manager.h"
#include "playui/gallery_saving.h"
#include "playui/sharing.h"

namespace bloc {
namespace {

// Right, left, top and bottom frame markers, as the camera sees them now.
std::array<glm::vec3, 4> markersOnScreen(const Camera& view, const SceneObject& frame) {
  std::array<glm::vec3, 4> points{};
  for (std::size_t q = 0; q < points.size(); ++q) {
    const SceneObject* marker = frame.child(q);
    points[q] = marker ? view.worldToScreenPoint(marker->transform().position()) : glm::vec3(0.0f);
  }
  return points;
}

RectInt wholePixels(const Rect& area) {
  return {static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.width),
          static_cast<int>(area.height)};
}

}  // namespace

void GameManager::textureCreation() {
  const Camera* view = camera();
  if (!view || !character || character->childCount() == 0) return;
  const SceneObject& frame = *character->child(character->childCount() - 1);
  std::array<glm::vec3, 4> m = markersOnScreen(*view, frame);
  const float larger = std::max(m[0].x - m[1].x, m[2].y - m[3].y);
  Transform& root = character->transform();
  // A second picture asked for before the first is taken keeps the scale to go back to.
  if (!scaleBeforePicture_) scaleBeforePicture_ = root.localScale();
  if (larger > 0.0f) root.setLocalScale(root.localScale() * (imageSizeLimit / larger));
  m = markersOnScreen(*view, frame);
  const RectInt framed{static_cast<int>(std::floor(m[1].x)), static_cast<int>(std::floor(m[3].y)),
                       static_cast<int>(std::ceil(m[0].x - m[1].x)),
                       static_cast<int>(std::ceil(m[2].y - m[3].y))};
  // The markers may lie past the screen's edge; only what is on it can be read.
  const RectInt onScreen = framed.intersection({0, 0, view->pixelWidth(), view->pixelHeight()});
  rect = {static_cast<float>(onScreen.x), static_cast<float>(onScreen.y), static_cast<float>(onScreen.width),
          static_cast<float>(onScreen.height)};
  texture = Picture(onScreen.width, onScreen.height, 3);
}

Routine GameManager::saveCustomizeScreenshot(int32_t identifer, int32_t sceneIdentifier) {
  // The frame with the rescaled model has to be drawn first.
  co_await endOfFrame();
  if (ScreenCapture::available()) {
    texture = ScreenCapture::readPixels(wholePixels(rect));
  } else {
    // An empty picture is never saved, so a good thumbnail is not replaced by a black one.
    Log::error("No screen to take the model's picture from");
    texture = {};
  }
  // The rescaled model was for the captured frame only.
  if (scaleBeforePicture_ && character) {
    character->transform().setLocalScale(*std::exchange(scaleBeforePicture_, {}));
  }
  if (identifer == 2) {
    savetoGallery();
  } else if (identifer == 1) {
    if (texture.empty()) {
      Log::error("There is no picture of the model to share");
    } else if (Sharing::sharing) {
      Sharing::sharing->ShareScreenshotWithText(texture);
    } else {
      Log::error("This screen has no sharing service; nothing was shared");
    }
  } else if (identifer == 0) {
    const int32_t category = GlobalValues::currentCategory;
    const int32_t index = GlobalValues::currentModel;
    if (Prefs::getFloat(percentKey()) == 100.0f && !texture.empty() &&
        saveTextureToFile(texture, "List/" + std::to_string(category), std::to_string(index))) {
      auto sprite = std::make_shared<Sprite>(Sprite::whole(std::make_shared<Texture>(texture)));
      sprite->pivot = glm::vec2(1.0f);
      auto& lists = GlobalValues::listofList;
      if (lists.size() <= static_cast<std::size_t>(category))
        lists.resize(static_cast<std::size_t>(category) + 1);
      auto& pictures = lists[static_cast<std::size_t>(category)];
      if (pictures.size() <= static_cast<std::size_t>(index))
        pictures.resize(static_cast<std::size_t>(index) + 1);
      pictures[static_cast<std::size_t>(index)] = std::move(sprite);
    }
    engine().loadScene(sceneIdentifier != 0 ? "Home" : "Gallery");
  }
}

Status GameManager::saveTextureToFile(const Picture& picture, const std::string& folderName,
                                      const std::string& fileName) {
  const std::filesystem::path folder = DataFolders::persistent() / folderName;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    Log::error("Cannot make " + folder.string() + " for the model's picture: " + error.message());
    return failure(error.message());
  }
  const Result<std::vector<std::uint8_t>> png = picture.encodePng();
  if (!png) {
    Log::error("Cannot encode the model's picture: " + png.error());
    return failure(png.error());
  }
  // PNG content under the ".jpg" name the catalogue looks for; readers go by content.
  const std::filesystem::path file = folder / (fileName + ".jpg");
  if (Status written = writeFileAtomically(file, *png); !written) {
    Log::error("Cannot write " + file.string() + ": " + written.error());
    return written;
  }
  return success();
}

void GameManager::savetoGallery() { GallerySaving::savetoGallery(texture); }

void GameManager::downloadToGallery() { GallerySaving::downloadToGallery(texture); }

}  // namespace bloc
