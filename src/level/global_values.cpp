#include "level/global_values.h"

#include <cmath>

namespace bloc {

bool GlobalValues::isAmazon = false;
int32_t GlobalValues::numberofScreenOpen = 0;
int32_t GlobalValues::adsOffset = 8;
// The shipped houses, then the player's own models, counted when the catalogue looks at them.
std::vector<std::string> GlobalValues::categories = {"Classic  House", "My Models"};
std::vector<int32_t> GlobalValues::totalModels = {50, 0};
std::vector<int32_t> GlobalValues::selectedModelsIndex = {0, 0};
int32_t GlobalValues::shippedCategories = 1;
int32_t GlobalValues::currentCategory = 0;
int32_t GlobalValues::currentModel = 1;
int32_t GlobalValues::adsCells = 0;
int32_t GlobalValues::totalCells = 0;
int32_t GlobalValues::totalIcons = 0;
bool GlobalValues::isScriptPrefabInstantiated = false;
bool GlobalValues::isDone = false;
bool GlobalValues::isPanelOpen = false;
Ref<Image> GlobalValues::modelProgressBar;
std::vector<std::vector<std::shared_ptr<Sprite>>> GlobalValues::listofList;
bool GlobalValues::isCategoryScene = true;
bool GlobalValues::adsActive = false;
// The same values stand in the settings file; the app start copies the settings over these.
std::string GlobalValues::bannerID1 = "bloc-banner-main";
std::string GlobalValues::bannerID2 = "bloc-banner-main";
std::string GlobalValues::interstitialID = "bloc-interstitial-main";
std::string GlobalValues::videoID = "bloc-rewarded-main";

void GlobalValues::initializeListOfList() {
  for (std::size_t i = 0; i < totalModels.size(); ++i) listofList.emplace_back();
}

int32_t GlobalValues::requiredDataBlocks() {
  int32_t entries = 0;
  if (isCategoryScene) {
    entries = static_cast<int32_t>(categories.size());
  } else if (currentCategory >= 0 && currentCategory < static_cast<int32_t>(totalModels.size())) {
    entries = totalModels[currentCategory];
  }
  // A spacing of zero would divide by zero; it means no promotion tiles at all.
  adsCells = adsOffset > 0 ? (entries + entries / adsOffset) / adsOffset : 0;
  totalCells = entries + adsCells;
  totalIcons = totalCells;
  return static_cast<int32_t>(std::ceil(static_cast<float>(totalCells) * 0.5f));
}

}  // namespace bloc
