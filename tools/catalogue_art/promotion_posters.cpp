/*
 * Paints one square PNG per row of the app table and names it by the row's index, so the row order
 * decides which app a file shows. drawPosters() loads both fonts first, then paints each poster
 * back to front on a fresh canvas. A row's single hue, turned into colours by fromHue(), tints
 * both the background and the title. The first failure ends the run and is returned.
 */
#include "promotion_posters.h"

#include <array>
#include <cmath>
#include <string>

#include "art_canvas.h"

namespace bloc::art {
namespace {

// The positions in drawPosters() are fixed pixels laid out for this size, with 128 as the middle,
// so they don't follow a change made here alone.
constexpr int kSize = 256;
constexpr const char* kIconFont =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
constexpr const char* kTitleFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

struct App {
  const char* name;  // two short lines at most
  char32_t icon;     // a glyph of the icon font
  float hue;         // 0 to 1 round the colour wheel
};

// In app-index order, the same order as the package identifiers of the setting "otherApps".
constexpr std::array<App, kPosterCount> kApps{{
    {"Tile\nGarden", 0xea63, 0.33f},     {"Paint\nDrops", 0xe40a, 0.85f},   {"Star\nHopper", 0xe838, 0.12f},
    {"Pet\nParade", 0xe91d, 0.07f},      {"Puzzle\nPort", 0xe87b, 0.58f},   {"Sky\nPilot", 0xe539, 0.55f},
    {"Melody\nMaker", 0xe405, 0.75f},    {"Brush\nUp", 0xe3ae, 0.95f},      {"Flower\nShop", 0xe545, 0.90f},
    {"Cake\nFactory", 0xe7e9, 0.02f},    {"Road\nTrip", 0xe531, 0.62f},     {"Rocket\nRun", 0xeba5, 0.68f},
    {"Pixel\nArcade", 0xe338, 0.80f},    {"Anchor\nBay", 0xf1cd, 0.60f},    {"Castle\nKeep", 0xeab1, 0.10f},
    {"Park\nRanger", 0xea99, 0.30f},     {"Green\nLeaf", 0xea35, 0.36f},    {"Harbour\nBoats", 0xe532, 0.52f},
    {"Train\nYard", 0xe570, 0.04f},      {"Toy\nBox", 0xe332, 0.15f},       {"Cloud\nCatcher", 0xe2bd, 0.57f},
    {"Spark\nLab", 0xea0b, 0.14f},       {"Bug\nHunt", 0xe868, 0.27f},      {"Gem\nMine", 0xead5, 0.72f},
    {"Ice Cream\nStand", 0xea69, 0.92f}, {"Forest\nTrail", 0xe50a, 0.40f},  {"Farm\nDays", 0xea79, 0.20f},
    {"Cottage\nLife", 0xe587, 0.06f},    {"Mountain\nPeak", 0xe3f7, 0.50f}, {"Science\nFair", 0xea4b, 0.65f},
    {"Lucky\nDice", 0xeb40, 0.98f},      {"Pizza\nParty", 0xe552, 0.03f},   {"Beach\nDay", 0xeb3e, 0.13f},
    {"Snow\nGlobe", 0xeb3b, 0.54f},      {"Mini\nGolf", 0xeb45, 0.31f},     {"Splash\nPool", 0xeb48, 0.49f},
}};

glm::vec4 fromHue(float hue, float saturation, float value) {
  // Hues past 1 wrap, so 0.98 + 0.04 becomes 0.02. fmod keeps the sign, so the hue must not be
  // negative.
  const float h = std::fmod(hue, 1.0f) * 6.0f;
  const float c = value * saturation;
  const float x = c * (1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f));
  glm::vec3 rgb = h < 1   ? glm::vec3(c, x, 0)
                  : h < 2 ? glm::vec3(x, c, 0)
                  : h < 3 ? glm::vec3(0, c, x)
                  : h < 4 ? glm::vec3(0, x, c)
                  : h < 5 ? glm::vec3(x, 0, c)
                          : glm::vec3(c, 0, x);
  rgb += value - c;
  return {rgb, 1.0f};
}

}  // namespace

Status drawPosters(const std::filesystem::path& folder) {
  const auto icons = art::systemFont(kIconFont);
  const auto titles = art::systemFont(kTitleFont);
  // Tested before the loop, so a missing font leaves no poster written.
  if (!icons || !titles) return failure("the icon font or the title font is not installed");
  for (int index = 0; index < kPosterCount; ++index) {
    const App& app = kApps[static_cast<std::size_t>(index)];
    ArtCanvas poster(kSize, kSize);
    poster.verticalGradient(fromHue(app.hue, 0.75f, 0.72f), fromHue(app.hue + 0.04f, 0.55f, 0.95f));
    // A pale disc behind the icon, and the maker's name along the top.
    poster.circle({128, 160}, 62, {1, 1, 1, 0.22f});
    poster.text(*icons, utf8Of(app.icon), 96, {128, 160}, {1, 1, 1, 1});
    poster.roundedRect({14, 10}, {242, 82}, 18, {1, 1, 1, 0.92f});
    poster.text(*titles, app.name, 27, {128, 46}, fromHue(app.hue, 0.8f, 0.45f));
    poster.text(*titles, "Bloc Games", 15, {128, 238}, {1, 1, 1, 0.9f});
    const auto file = folder / (std::to_string(index) + ".png");
    // Posters saved before the failure stay in the folder.
    if (Status saved = poster.picture().savePng(file); !saved) return saved;
  }
  return success();
}

}  // namespace bloc::art
