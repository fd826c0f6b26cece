// Draws the catalogue's pictures into the app resources: the 36 posters of the maker's other
// apps ("ads/0" to "ads/35"), under "Catalogue/" the lock marker, the tile and panel cards,
// the drifting background pattern and the two titles, and the picture of the category of the
// player's own models ("Category/1"). The same sources give the same
// files, byte for byte.
//
//   make_catalogue_art [--resources dir]

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "art_canvas.h"
#include "promotion_posters.h"

namespace {

namespace fs = std::filesystem;
using namespace bloc;
using namespace bloc::art;

constexpr const char* kIconFont =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
constexpr const char* kTitleFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
constexpr char32_t kLockGlyph = 0xe897;
constexpr char32_t kAddGlyph = 0xe145;
constexpr glm::vec4 kInk{0.20f, 0.22f, 0.30f, 1.0f};
constexpr glm::vec4 kAccent{0.98f, 0.55f, 0.25f, 1.0f};

// A white card with softly rounded corners on a faint shadow, for a widget of that shape.
ArtCanvas card(int width, int height, float radius) {
  ArtCanvas c(width, height);
  const glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
  c.roundedRect({2, 1}, size - glm::vec2(2, 4), radius, {0.25f, 0.32f, 0.45f, 0.22f}, 3.0f);
  c.roundedRect({3, 5}, size - glm::vec2(3, 3), radius, {1, 1, 1, 1}, 1.2f);
  return c;
}

// A tile of pale sky with a few rounded squares, seamless on every side.
ArtCanvas background() {
  constexpr int kSize = 256;
  ArtCanvas c(kSize, kSize);
  c.fill({0.84f, 0.91f, 0.99f, 1.0f});
  struct Block {
    glm::vec2 at;
    float side;
    float alpha;
  };
  const Block blocks[] = {{{40, 50}, 46, 0.35f},   {{170, 30}, 30, 0.25f}, {{120, 140}, 58, 0.3f},
                          {{220, 190}, 38, 0.35f}, {{30, 210}, 26, 0.25f}, {{200, 110}, 20, 0.3f}};
  for (const Block& b : blocks) {
    // Drawn again one tile over where it would cross an edge, so the pattern wraps round.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const glm::vec2 at = b.at + glm::vec2(dx * kSize, dy * kSize);
        c.roundedRect(at - b.side * 0.5f, at + b.side * 0.5f, b.side * 0.22f, {1, 1, 1, b.alpha + 0.2f},
                      1.5f);
      }
  }
  return c;
}

ArtCanvas lock(const Font& icons) {
  ArtCanvas c(96, 96);
  c.circle({48, 46}, 44, {0.25f, 0.32f, 0.45f, 0.25f}, 3.0f);
  c.circle({48, 49}, 42, kAccent, 1.2f);
  c.text(icons, utf8Of(kLockGlyph), 58, {48, 50}, {1, 1, 1, 1});
  return c;
}

// A little model of coloured blocks being built, and a plus: models of the player's own, added.
ArtCanvas myModels(const Font& icons) {
  ArtCanvas c(480, 240);
  c.fill({0.93f, 0.94f, 0.96f, 1.0f});
  struct Block {
    int column, row;
    glm::vec4 colour;
  };
  const Block blocks[] = {{0, 0, {0.36f, 0.62f, 0.87f, 1}}, {1, 0, {0.36f, 0.62f, 0.87f, 1}},
                          {2, 0, {0.45f, 0.75f, 0.42f, 1}}, {3, 0, {0.45f, 0.75f, 0.42f, 1}},
                          {0, 1, {0.95f, 0.78f, 0.30f, 1}}, {1, 1, {0.95f, 0.78f, 0.30f, 1}},
                          {2, 1, {0.90f, 0.42f, 0.38f, 1}}, {1, 2, {0.90f, 0.42f, 0.38f, 1}}};
  constexpr float kSide = 46.0f;
  for (const Block& b : blocks) {
    const glm::vec2 low(70.0f + static_cast<float>(b.column) * (kSide + 4),
                        40.0f + static_cast<float>(b.row) * (kSide + 4));
    c.roundedRect(low + glm::vec2(2, -3), low + glm::vec2(kSide + 2, kSide - 3), 7,
                  {0.25f, 0.32f, 0.45f, 0.25f}, 2.5f);
    c.roundedRect(low, low + glm::vec2(kSide), 7, b.colour, 1.2f);
  }
  // The block on its way to its place, and the plus.
  c.roundedRect({220, 150}, {220 + kSide, 150 + kSide}, 7, {0.90f, 0.42f, 0.38f, 0.45f}, 1.2f);
  c.circle({370, 120}, 58, {0.25f, 0.32f, 0.45f, 0.25f}, 3.0f);
  c.circle({370, 123}, 55, kAccent, 1.2f);
  c.text(icons, utf8Of(kAddGlyph), 84, {370, 123}, {1, 1, 1, 1});
  return c;
}

ArtCanvas title(const Font& font, const char* words) {
  ArtCanvas c(760, 190);
  c.text(font, words, 80, {380, 95}, kInk);
  return c;
}

int run(const fs::path& resources) {
  const auto icons = art::systemFont(kIconFont);
  const auto titles = art::systemFont(kTitleFont);
  if (!icons || !titles) {
    std::fprintf(stderr, "the icon font or the title font is not installed\n");
    return 1;
  }
  const fs::path ads = resources / "ads";
  const fs::path catalogue = resources / "Catalogue";
  fs::create_directories(ads);
  fs::create_directories(catalogue);
  if (Status drawn = drawPosters(ads); !drawn) {
    std::fprintf(stderr, "posters: %s\n", drawn.error().c_str());
    return 1;
  }
  const std::pair<const char*, ArtCanvas> pictures[] = {
      {"tile", card(184, 178, 22)},
      {"panel", card(450, 350, 36)},
      {"background", background()},
      {"lock", lock(*icons)},
      {"title_models", title(*titles, "Choose a model")},
      {"title_categories", title(*titles, "Choose a category")},
  };
  for (const auto& [name, picture] : pictures) {
    if (Status saved = picture.picture().savePng(catalogue / (std::string(name) + ".png")); !saved) {
      std::fprintf(stderr, "%s: %s\n", name, saved.error().c_str());
      return 1;
    }
  }
  const fs::path categories = resources / "Category";
  fs::create_directories(categories);
  if (Status saved = myModels(*icons).picture().savePng(categories / "1.png"); !saved) {
    std::fprintf(stderr, "Category/1: %s\n", saved.error().c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Draws the catalogue's pictures"};
  fs::path resources = fs::path(BLOC_ASSETS_DIR) / "resources";
  cli.add_option("--resources", resources, "App resources: ads, Catalogue and Category/1 out")
      ->capture_default_str();
  CLI11_PARSE(cli, argc, argv);
  return run(resources);
}
