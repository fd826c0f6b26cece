// Loading a category's pictures, and the hand-over to the play scene.
//
// A finished model (progress exactly 100) shows the picture the play scene stored for it,
// read through the web fetch; every other model shows its shipped picture. The list is built
// aside and published whole, so a load cut short (the scene left mid-way) is redone next time.

#include <algorithm>
#include <glm/vec2.hpp>
#include <utility>
#include <vector>

#include "catalogue/list_manager.h"
#include "catalogue/my_models.h"
#include "catalogue/simple_demo.h"
#include "level/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/data_folders.h"
#include "platform/io/file_read.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/io/web_fetch.h"
#include "platform/render/picture.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace bloc {
namespace {

std::shared_ptr<Sprite> pictureOfFile(const std::filesystem::path& file) {
  Result<std::uintmax_t> size = readableFileSize(file);
  if (!size) return nullptr;
  std::vector<std::uint8_t> bytes(*size);
  if (Status read = readWholeFile(file, reinterpret_cast<char*>(bytes.data()), *size); !read) {
    Log::error(read.error());
    return nullptr;
  }
  Result<Picture> decoded = Picture::decode(bytes);
  if (!decoded) {
    Log::error("The picture " + file.string() + " is unreadable: " + decoded.error());
    return nullptr;
  }
  auto picture = std::make_shared<Sprite>(Sprite::whole(std::make_shared<Texture>(std::move(*decoded))));
  picture->pivot = glm::vec2(1.0f);
  return picture;
}

bool isShownModel(int32_t category, int32_t model) {
  if (category != MyModels::kCategory) return true;
  return std::ranges::any_of(MyModels::shown(), [&](const MyModels::Entry& e) { return e.model == model; });
}

}  // namespace

std::shared_ptr<Sprite> ListManager::startingPicture(int32_t category, int32_t model) {
  if (category == MyModels::kCategory) return pictureOfFile(MyModels::pictureFile(model));
  return Resources::load<Sprite>("Images/" + std::to_string(category) + "/" + std::to_string(model));
}

void ListManager::loadingAllSprites(int32_t currentIndex) {
  if (currentIndex == 0) {
    // A load started again replaces the one under way, whose fetch would add to the wrong list.
    if (loadingRoutine_) stopRoutine(*std::exchange(loadingRoutine_, {}));
    loading_.clear();
    loadingCategory_ = GlobalValues::currentCategory;
  }
  const int32_t category = loadingCategory_;
  // The player's own models are listed by their numbers, which removed models leave gaps in.
  const int32_t models = category == MyModels::kCategory
                             ? MyModels::modelSlots()
                             : GlobalValues::totalModels[static_cast<std::size_t>(category)];
  for (int32_t i = currentIndex; i < models; ++i) {
    const std::string key = std::to_string(category) + "-" + std::to_string(i);
    if (!isShownModel(category, i)) {
      loading_.push_back(nullptr);
      continue;
    }
    if (Prefs::getFloat("P" + key) != 100.0f) {
      loading_.push_back(startingPicture(category, i));
      continue;
    }
    const auto file =
        DataFolders::persistent() / "List" / std::to_string(category) / (std::to_string(i) + ".jpg");
    loadingRoutine_ = startRoutine(loadingSprite(WebFetch::start(WebFetch::fileAddress(file)), i));
    return;
  }
  finishLoading();
}

Routine ListManager::loadingSprite(std::shared_ptr<WebRequest> fetch, int32_t currentIndex) {
  co_await waitDone(fetch);
  const int32_t category = loadingCategory_;
  std::shared_ptr<Sprite> picture;
  if (fetch->error().empty() && !fetch->bytes().empty()) {
    if (Result<Picture> decoded = Picture::decode(fetch->bytes())) {
      picture = std::make_shared<Sprite>(Sprite::whole(std::make_shared<Texture>(std::move(*decoded))));
      picture->pivot = glm::vec2(1.0f);
    } else {
      Log::error("The picture of model " + std::to_string(currentIndex) +
                 " is unreadable: " + decoded.error());
    }
  }
  // A missing or unreadable file falls back to the shipped picture; its caption still says 100%.
  if (!picture) picture = startingPicture(category, currentIndex);
  loading_.push_back(std::move(picture));
  loadingRoutine_.reset();
  loadingAllSprites(currentIndex + 1);
}

void ListManager::finishLoading() {
  const auto category = static_cast<std::size_t>(loadingCategory_);
  GlobalValues::listofList[category] = std::move(loading_);
  loading_.clear();
  loadedCategories[category] = true;
  if (GlobalValues::categories.size() < 2) {
    // The fresh scene finds the list filled and shows the grid at once.
    reloading_ = true;
    engine().loadScene("Gallery");
  } else if (simpleDemo) {
    simpleDemo->loadData();
  }
  if (backgroundPanel) backgroundPanel->setActive(true);
  if (loadingPanel) loadingPanel->setActive(false);
}

Routine ListManager::loadingAsynScene() {
  if (loadingPanel) loadingPanel->setActive(true);
  std::shared_ptr<SceneLoad> load = engine().loadSceneAsync("Main");
  co_await waitDone(load);
}

}  // namespace bloc
