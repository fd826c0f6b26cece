/*
 * Lays out a whole house from a recipe by working out positions and passing them to the feature
 * functions, which put their parts into the kit. The first wing is the main one: door position,
 * stilts, chimney, sails, awning and porch are all measured from it, while the plot and fence go
 * round the bounds of all wings together. The order of the calls matters, because the kit keeps
 * groups in the order they were first chosen and a later fill takes over cells filled before.
 */
#include "house_recipe.h"

#include <algorithm>
#include <glm/vec2.hpp>

namespace bloc::houses {
namespace {

// Smallest footprint that holds all the wings. It starts from the first one, so the list must not
// be empty.
Footprint bounds(const std::vector<Wing>& wings) {
  Footprint all = wings.front().area;
  for (const Wing& wing : wings) {
    all = {std::min(all.x0, wing.area.x0), std::min(all.z0, wing.area.z0), std::max(all.x1, wing.area.x1),
           std::max(all.z1, wing.area.z1)};
  }
  return all;
}

// The y just above the wing's walls, where its roof starts. On ground 0, two storeys of 3 start at
// y 1, above the floor course, and give 7. build() sets the walls' base by the same rule, so the
// two must change together.
int wallTop(const Wing& wing, int ground) {
  const int base = wing.baseY >= 0 ? wing.baseY : ground + 1;
  return base + wing.storeys * wing.storeyHeight;
}

void sails(HouseKit& kit, const Wing& tower, int hubY, const Palette& palette) {
  kit.group("sails");
  const float cx = (tower.area.x0 + tower.area.x1 + 1) * 0.5f;
  const float z = tower.area.z0 - 1.5f;
  // Length of one arm from the hub. A width of 5 gives 8, so the two crossed spars below are 16
  // long.
  const float reach = static_cast<float>(tower.area.width() + 3);
  const float cy = hubY + 0.5f;
  kit.piece(kMesh_Block, palette.trunk, {cx, cy, tower.area.z0 - 0.75f}, 0.0f, {0.6f, 0.6f, 1.5f});
  kit.piece(kMesh_Block, palette.trunk, {cx, cy, z}, 0.0f, {0.3f, 2.0f * reach, 0.3f});
  kit.piece(kMesh_Block, palette.trunk, {cx, cy, z}, 0.0f, {2.0f * reach, 0.3f, 0.3f});
  // Each cloth hangs on the same side of its spar, as a mill's sails turn one way.
  const float half = reach * 0.5f + 0.4f;
  // With an arm of 8, the cloth is 7.2 long and centred 4.4 from the hub, so it runs from 0.8 to
  // 8.0: clear of the hub and ending level with the spar's tip.
  kit.piece(kMesh_Block, palette.accent, {cx + 0.7f, cy + half, z}, 0.0f, {1.1f, reach - 0.8f, 0.1f});
  kit.piece(kMesh_Block, palette.accent, {cx - 0.7f, cy - half, z}, 0.0f, {1.1f, reach - 0.8f, 0.1f});
  kit.piece(kMesh_Block, palette.accent, {cx + half, cy - 0.7f, z}, 0.0f, {reach - 0.8f, 1.1f, 0.1f});
  kit.piece(kMesh_Block, palette.accent, {cx - half, cy + 0.7f, z}, 0.0f, {reach - 0.8f, 1.1f, 0.1f});
}

void awning(HouseKit& kit, const Wing& wing, int y, const Palette& palette) {
  kit.group("awning");
  // One ramp per cell, in the row just in front of the wall, so that the colours can alternate.
  // The stripes start with the accent colour at the left end.
  for (int x = wing.area.x0; x <= wing.area.x1; ++x) {
    kit.slope({x, y, wing.area.z0 - 1}, 1, Side::Back, (x - wing.area.x0) % 2 == 0 ? palette.accent : palette.trim);
  }
}

}  // namespace

void build(HouseKit& kit, const Recipe& recipe) {
  const Palette& p = recipe.palette;
  const Wing& main = recipe.wings.front();
  const Footprint all = bounds(recipe.wings);
  // Trees need room between the house and the plot's edge.
  const Footprint area = all.grown(recipe.trees > 0 ? std::max(recipe.plotMargin, 4) : recipe.plotMargin);
  // Whole-number division leaves an odd spare cell on the right: a door 2 wide in a wall 7 wide
  // starts 2 cells in and has 3 cells after it.
  const int doorX = main.area.x0 + (main.area.width() - main.doorWidth) / 2;
  plot(kit, area, doorX, main.doorWidth, main.area.z0, p);

  // Everything that stands on the ground is measured from here, so stilts lift floor, walls, roof
  // and details together.
  const int ground = recipe.stilts;
  // One pillar stands under each corner cell of the main wing. The steps climb one cell per row
  // towards the wall: with stilts of 2 they lie two rows and one row in front of it, at heights
  // 0.75 and 1.75.
  if (recipe.stilts > 0) {
    kit.group("stilts");
    for (int x : {main.area.x0, main.area.x1})
      for (int z : {main.area.z0, main.area.z1})
        kit.piece(kMesh_Pillar, p.trunk, {x + 0.5f, recipe.stilts * 0.5f, z + 0.5f}, 0.0f,
                  {0.5f, 0.5f * recipe.stilts, 0.5f});
    // Steps up to the door.
    for (int s = 0; s < recipe.stilts; ++s)
      kit.piece(kMesh_Slab, p.trunk, {doorX + 0.5f, s + 0.75f, main.area.z0 - recipe.stilts + s + 0.5f}, 0.0f,
                {1.0f, 1.0f, 1.0f});
  }
  // A wing with a base of its own stands on a lower wing and gets no floor course here.
  for (const Wing& wing : recipe.wings)
    if (wing.baseY < 0) floorCourse(kit, wing.area, ground, p.stone);

  for (std::size_t w = 0; w < recipe.wings.size(); ++w) {
    const Wing& wing = recipe.wings[w];
    const std::string label = w == 0 ? "main" : "wing " + std::to_string(w);
    WallOptions options;
    options.baseY = wing.baseY >= 0 ? wing.baseY : ground + 1;
    options.courses = wing.storeys * wing.storeyHeight;
    options.storeyHeight = wing.storeyHeight;
    options.windowSpacing = wing.windowSpacing;
    options.tallWindows = wing.tallWindows;
    options.door = wing.door;
    options.doorWidth = wing.doorWidth;
    options.trimBands = wing.trimBands;
    if (wing.stripes) options.stripe = p.accent;
    walls(kit, wing.area, options, p, label);
    const int top = roof(kit, wing.area, wallTop(wing, ground), wing.roof, wing.overhang, p, label);
    // The roof's returned height goes to the chimney, so the roof has to be built first.
    if (w == 0 && recipe.chimney) chimney(kit, wing.area.x1 - 1, wing.area.z1 - 1, wallTop(wing, ground), top, p);
    if (w == 0 && recipe.sails) sails(kit, wing, wallTop(wing, ground) - 2, p);
  }

  if (recipe.awning) awning(kit, main, ground + main.storeyHeight, p);
  // The span takes in one cell on either side of the door; the lanterns and the fence use the same
  // two x positions.
  if (recipe.porch) porch(kit, doorX - 1, doorX + main.doorWidth, main.area.z0, ground + 1, main.storeyHeight - 1, p);
  if (recipe.lanterns && !recipe.porch) {
    lantern(kit, {doorX - 1, ground + 2, main.area.z0}, 0.5f, p.trim);
    lantern(kit, {doorX + main.doorWidth, ground + 2, main.area.z0}, 0.5f, p.trim);
  }
  if (recipe.fence) fence(kit, area.grown(-1), doorX - 1, doorX + main.doorWidth, recipe.fencePostSpacing, p.trunk);
  // Trees stand in the plot's corners, the back ones first, where they hide the house least.
  const glm::ivec2 spots[] = {{area.x1 - 2, area.z1 - 2}, {area.x0 + 2, area.z1 - 2}, {area.x1 - 2, area.z0 + 2},
                              {area.x0 + 2, area.z0 + 2}};
  // There are four spots, so a larger count is cut to 4. The plot margin of at least 4 keeps these
  // spots, two cells in from the plot's edge, outside the walls.
  for (int t = 0; t < std::min(recipe.trees, 4); ++t) tree(kit, spots[t].x, spots[t].y, 3 + t % 2, p);
}

}  // namespace bloc::houses
