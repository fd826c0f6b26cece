#pragma once
// The little state that outlives a scene: the chosen category and model, the catalogue's size
// and layout numbers, the pictures it has loaded, one-time flags and the ad unit identifiers.
// Static values only; each keeps its value until the process ends. Nothing here is saved.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace bloc {

class Image;
struct Sprite;

class GlobalValues {
 public:
  GlobalValues() = delete;

  // Categories 0 to shippedCategories - 1 ship their levels; the ones after are the player's.
  static int32_t shippedCategories;

  static bool isAmazon;
  static int32_t numberofScreenOpen;
  static int32_t adsOffset;
  static std::vector<std::string> categories;
  static std::vector<int32_t> totalModels;
  static std::vector<int32_t> selectedModelsIndex;
  static int32_t currentCategory;
  static int32_t currentModel;
  static int32_t adsCells;
  static int32_t totalCells;
  static int32_t totalIcons;
  static bool isScriptPrefabInstantiated;
  static bool isDone;
  static bool isPanelOpen;
  static Ref<Image> modelProgressBar;
  static std::vector<std::vector<std::shared_ptr<Sprite>>> listofList;
  static bool isCategoryScene;
  static bool adsActive;
  static std::string bannerID1;
  static std::string bannerID2;
  static std::string interstitialID;
  static std::string videoID;

  // One empty picture list per category.
  static void initializeListOfList();
  // Tile counts of the catalogue's current view; returns the number of rows of two tiles.
  static int32_t requiredDataBlocks();
};

}  // namespace bloc
