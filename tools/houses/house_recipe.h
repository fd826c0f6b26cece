#pragma once
// A house as a recipe: one or more wings (a walled box with its roof), on a plot, with the
// extras an archetype calls for. build() turns it into parts in a natural build order: ground,
// floors, walls course by course, windows and doors, roofs, chimney, then the details.

#include <string>
#include <vector>

#include "house_features.h"
#include "house_kit.h"

namespace bloc::houses {

struct Wing {
  Footprint area;
  int storeys = 1;
  int storeyHeight = 3;
  Roof roof = Roof::GableAlongX;
  int overhang = 1;
  int windowSpacing = 2;
  bool door = true;
  int doorWidth = 1;
  bool tallWindows = false;
  bool stripes = false;
  bool trimBands = false;
  int baseY = -1;  // -1: on the ground, with a floor of its own; else it stands on a lower wing
};

struct Recipe {
  std::string title;
  Palette palette;
  std::vector<Wing> wings;
  int plotMargin = 2;
  bool fence = false;
  int fencePostSpacing = 3;
  int trees = 0;
  bool chimney = false;
  bool porch = false;
  bool awning = false;
  bool sails = false;
  bool lanterns = false;
  int stilts = 0;  // pillars under the first wing, so high
};

void build(HouseKit& kit, const Recipe& recipe);

}  // namespace bloc::houses
