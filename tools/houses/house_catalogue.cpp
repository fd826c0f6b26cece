/*
 * Turns a hand-written list of houses into finished models, ordered by how many parts each one
 * needs. Small archetype functions fill in a Recipe: box() makes the main wing at the origin, and
 * each archetype then adjusts that wing, adds others and sets the extras. makeCatalogue() builds
 * every recipe into its own kit, sorts the kits by part count and only then finishes them, because
 * a model's root name is its place after sorting. A change to one recipe can therefore renumber
 * its neighbours.
 */
#include "house_catalogue.h"

#include <algorithm>

#include "house_recipe.h"

namespace bloc::houses {
namespace {

// wall, trim, roof, roof edge, door, glass, ground, path, foliage, trunk, stone, accent
const Palette kMeadow{rgb(0xf2e6cf), rgb(0xffffff), rgb(0xb5473a), rgb(0x8e3129), rgb(0x6b4a2f), rgb(0x7fb7d6),
                      rgb(0x7fb55a), rgb(0xd8c9a3), rgb(0x4f9a45), rgb(0x7a5535), rgb(0x9a9590), rgb(0xe0a040)};
// The twelve colours are matched to Palette's fields by position. They all have the same type, so
// two swapped values still compile and only show up in the picture.
const Palette kHarbour{rgb(0xdfe9ef), rgb(0x2f4f6f), rgb(0x3f6d8e), rgb(0x2a4a63), rgb(0xc0392b), rgb(0x9fd3e6),
                       rgb(0x8fbf6a), rgb(0xe6dcc0), rgb(0x5c9e52), rgb(0x6e5038), rgb(0xa8a8a8), rgb(0xf0c419)};
const Palette kForest{rgb(0xa0714a), rgb(0xe9dcc0), rgb(0x4e6b3c), rgb(0x3a5030), rgb(0x5a3a22), rgb(0xf3d98b),
                      rgb(0x6fa650), rgb(0xb89b72), rgb(0x3f7d3a), rgb(0x5b3d26), rgb(0x8a8580), rgb(0x7b4f2e)};
const Palette kBrick{rgb(0xb5553c), rgb(0xf0e8dc), rgb(0x4a4e58), rgb(0x33363d), rgb(0x2f5d50), rgb(0x8ec3dd),
                     rgb(0x79ad58), rgb(0xc8c2b6), rgb(0x4c8f45), rgb(0x6e4c33), rgb(0x8f8a86), rgb(0xd9a441)};
const Palette kSand{rgb(0xf4e1b5), rgb(0x5d8aa8), rgb(0xe07a4f), rgb(0xb85b36), rgb(0x3b6e8f), rgb(0x9ad0e0),
                    rgb(0xe9d59a), rgb(0xf6ecd0), rgb(0x6aa84f), rgb(0x8a6a45), rgb(0xc9b68d), rgb(0x5fb3b3)};
const Palette kStone{rgb(0xa7a39b), rgb(0xd9d4c7), rgb(0x5b6770), rgb(0x434c53), rgb(0x6b4a2f), rgb(0xf2d27a),
                     rgb(0x77a853), rgb(0xbdb3a0), rgb(0x4a8a43), rgb(0x6b4b31), rgb(0x8a857d), rgb(0xb0413e)};
const Palette kPastel{rgb(0xf6d6de), rgb(0xffffff), rgb(0x7d9cc4), rgb(0x5c7aa3), rgb(0x9b6fb0), rgb(0xbfe3ef),
                      rgb(0x9ccc7a), rgb(0xefe4cf), rgb(0x66ad5a), rgb(0x86623f), rgb(0xb7b0a8), rgb(0xf5b971)};
const Palette kBarn{rgb(0xa8322d), rgb(0xf4efe6), rgb(0x5b5f66), rgb(0x43464c), rgb(0x7a2622), rgb(0x9cc9de),
                    rgb(0x86b85d), rgb(0xcdb88f), rgb(0x4f9246), rgb(0x70502f), rgb(0x9c958c), rgb(0xe2b04a)};
const Palette kMint{rgb(0xd3ecdf), rgb(0xfdfdf8), rgb(0x3e7f74), rgb(0x2d5e56), rgb(0xe3a33b), rgb(0xa9d8ea),
                    rgb(0x88bd62), rgb(0xe4dac3), rgb(0x58a050), rgb(0x7d5b3b), rgb(0xa9a59d), rgb(0xe86f5a)};
const Palette kSnow{rgb(0x8b5e3c), rgb(0xf7f4ec), rgb(0xe8eef2), rgb(0xc9d3da), rgb(0x4b2f1d), rgb(0xf6cf6a),
                    rgb(0xdfe8ec), rgb(0xb9a98e), rgb(0x2f6b4a), rgb(0x5a3c26), rgb(0x8c8a88), rgb(0xc0483c)};
const Palette kCastle{rgb(0xb9b3a6), rgb(0xe6e0d2), rgb(0x51607a), rgb(0x3c475c), rgb(0x5a3d27), rgb(0x31404f),
                      rgb(0x6e9f4e), rgb(0xa89c86), rgb(0x3f7b39), rgb(0x5d4129), rgb(0x8f897e), rgb(0xb8323a)};
const Palette kLight{rgb(0xf5f3ee), rgb(0x2e3a46), rgb(0xc4302b), rgb(0x932420), rgb(0x2e3a46), rgb(0xffe38a),
                     rgb(0x8cba60), rgb(0xd9cdb0), rgb(0x5a9c4f), rgb(0x6d5036), rgb(0x9a968f), rgb(0xd83a32)};

// A wing with its front left corner at the origin. Both corners of an area belong to it, hence the
// - 1: a width of 5 and depth of 4 cover x 0 to 4 and z 0 to 3. The front is the low z side.
Wing box(int w, int d, int storeys, Roof roof) {
  Wing wing;
  wing.area = {0, 0, w - 1, d - 1};
  wing.storeys = storeys;
  wing.roof = roof;
  return wing;
}

// The base for cabin() and beachHut() too, which rely on it making exactly one wing and change
// that wing afterwards.
Recipe cottage(std::string title, const Palette& p, int w, int d, Roof roof, bool chimney, bool fence, int trees) {
  Recipe r{.title = std::move(title), .palette = p, .wings = {box(w, d, 1, roof)}};
  r.chimney = chimney;
  r.fence = fence;
  r.trees = trees;
  // Width alone decides this: a cottage 5 cells wide gets no lanterns, one of 6 does.
  r.lanterns = w >= 6;
  return r;
}

// A cottage with a fixed roof, a chimney and no fence. The wall settings are made on wings[0]
// after cottage() returns, since it takes no arguments for them.
Recipe cabin(std::string title, const Palette& p, int w, int d, int trees) {
  Recipe r = cottage(std::move(title), p, w, d, Roof::GableAlongZ, true, false, trees);
  r.wings[0].stripes = true;
  r.wings[0].windowSpacing = 3;
  return r;
}

Recipe townHouse(std::string title, const Palette& p, int w, int d, int storeys, bool porch) {
  Recipe r{.title = std::move(title), .palette = p, .wings = {box(w, d, storeys, Roof::GableAlongZ)}};
  r.wings[0].trimBands = true;
  r.chimney = true;
  r.porch = porch;
  // A town house has either a porch or lanterns, not both.
  r.lanterns = !porch;
  return r;
}

// One high storey with a wide door, and on request a silo as a second wing standing apart from the
// barn.
Recipe barn(std::string title, const Palette& p, int w, int d, bool silo, int trees) {
  Recipe r{.title = std::move(title), .palette = p, .wings = {box(w, d, 1, Roof::GableAlongZ)}};
  // The height matters for the tall windows below: walls() adds their second row of glass only
  // when a storey has more than 3 courses.
  r.wings[0].storeyHeight = 5;
  r.wings[0].doorWidth = 3;
  r.wings[0].tallWindows = true;
  r.wings[0].windowSpacing = 3;
  r.fence = true;
  r.fencePostSpacing = 3;
  r.trees = trees;
  if (silo) {
    // Only the size, storeys and roof of this box survive; its area at the origin is replaced
    // next. The silo takes x -4 to -2, which leaves column -1 free beside the barn's wall at x 0.
    // With d = 8 it covers z 4 to 6, one cell short of the back.
    Wing tower = box(3, 3, 3, Roof::Hip);
    // On the left, the side the play camera sees.
    tower.area = {-4, d - 4, -2, d - 2};
    tower.overhang = 0;
    tower.door = false;
    tower.windowSpacing = 0;
    tower.stripes = true;
    r.wings.push_back(tower);
  }
  return r;
}

// The plan is square, so one width serves both sides.
Recipe tower(std::string title, const Palette& p, int w, int storeys, Roof roof) {
  Recipe r{.title = std::move(title), .palette = p, .wings = {box(w, w, storeys, roof)}};
  r.wings[0].trimBands = true;
  // With windowPlaces() a width of 5 gives windows in cells 1 and 3 of a face, and a width of 4
  // gives one in cell 1, before the door clears any away.
  r.wings[0].windowSpacing = w >= 5 ? 2 : 4;
  r.plotMargin = 2;
  r.lanterns = true;
  return r;
}

// A flat-topped shaft with a smaller room on its deck. The room is two cells narrower than the
// shaft, so w must be at least 3.
Recipe lighthouse(std::string title, const Palette& p, int w, int storeys) {
  Recipe r{.title = std::move(title), .palette = p, .wings = {box(w, w, storeys, Roof::Flat)}};
  r.wings[0].stripes = true;
  r.wings[0].windowSpacing = 4;
  Wing room = box(w - 2, w - 2, 1, Roof::Hip);
  // One cell in from the shaft on each side: for w = 5 the room covers 1 to 3 and leaves a ring of
  // deck around it.
  room.area = {1, 1, w - 2, w - 2};
  // Counts the floor course, three courses per storey and the deck. For 4 storeys the walls fill y
  // 1 to 12, the flat roof is y 13 and the room starts at 14. The 3 is written out, so another
  // storey height for the shaft needs a change here too.
  room.baseY = 1 + storeys * 3 + 1;
  room.windowSpacing = 1;
  room.door = false;
  // Brings the room's roof back out to the full width of the shaft.
  room.overhang = 1;
  r.wings.push_back(room);
  return r;
}

Recipe windmill(std::string title, const Palette& p, int w, int storeys) {
  Recipe r{.title = std::move(title), .palette = p, .wings = {box(w, w, storeys, Roof::GableAlongZ)}};
  r.wings[0].windowSpacing = 4;
  r.sails = true;
  r.fence = true;
  r.fencePostSpacing = 4;
  r.plotMargin = 3;
  return r;
}

Recipe shop(std::string title, const Palette& p, int w, int d, int storeys, bool chimney) {
  Recipe r{.title = std::move(title), .palette = p, .wings = {box(w, d, storeys, Roof::GableAlongX)}};
  r.wings[0].storeyHeight = 4;
  r.wings[0].tallWindows = true;
  // Same parity as the wall, so that the door can sit exactly in the middle: one cell at x 2 of 5,
  // or cells 2 and 3 of 6.
  r.wings[0].doorWidth = w % 2 == 1 ? 1 : 2;
  r.awning = true;
  r.chimney = chimney;
  r.lanterns = true;
  return r;
}

// A nave with a belfry set into the middle of its front.
Recipe chapel(std::string title, const Palette& p, int w, int d, int towerStoreys, int trees) {
  Recipe r{.title = std::move(title), .palette = p, .wings = {box(w, d, 1, Roof::GableAlongZ)}};
  r.wings[0].storeyHeight = 5;
  r.wings[0].tallWindows = true;
  // The belfry covers the middle of this front, where walls() would put the door.
  r.wings[0].door = false;
  Wing belfry = box(3, 3, towerStoreys, Roof::Hip);
  const int x0 = (w - 3) / 2;
  // The last row, z 0, is shared with the nave's front wall, so the two join without a gap. A nave
  // 7 wide gives x0 = 2 and a belfry over x 2 to 4.
  belfry.area = {x0, -2, x0 + 2, 0};
  belfry.overhang = 0;
  belfry.windowSpacing = 1;
  belfry.trimBands = true;
  // The belfry becomes wings[0] and the nave moves to wings[1], so settings for the nave through
  // wings[0] have to come before this line.
  r.wings.insert(r.wings.begin(), belfry);
  r.trees = trees;
  return r;
}

// Two equal towers joined by a lower wall that holds the gateway. With towerWidth 4 and gap 4 the
// towers cover x 0 to 3 and 8 to 11, and the wall x 3 to 8. The gap must be above 2 for a doorway,
// and towerWidth above 2 for the wall to have any depth.
Recipe gate(std::string title, const Palette& p, int towerWidth, int gap, int storeys) {
  Wing left = box(towerWidth, towerWidth, storeys, Roof::Battlements);
  left.door = false;
  left.windowSpacing = 3;
  left.overhang = 0;
  left.trimBands = true;
  // Copied after the settings above, so both towers share them; only the area differs.
  Wing right = left;
  right.area = {towerWidth + gap, 0, 2 * towerWidth + gap - 1, towerWidth - 1};
  Wing wall = box(gap + 2, towerWidth - 2, storeys - 1, Roof::Battlements);
  // Reaches one cell into each tower and stands one cell back from their front and rear faces.
  wall.area = {towerWidth - 1, 1, towerWidth + gap, towerWidth - 2};
  wall.doorWidth = gap - 2;
  wall.windowSpacing = 0;
  wall.overhang = 0;
  Recipe r{.title = std::move(title), .palette = p, .wings = {wall, left, right}};
  r.lanterns = true;
  return r;
}

Recipe farmhouse(std::string title, const Palette& p, int w, int d, int trees) {
  Recipe r{.title = std::move(title), .palette = p, .wings = {box(w, d, 2, Roof::GableAlongX)}};
  // Shares column w - 1 with the main wing and sticks out one cell at the front and back. For w =
  // 7 it is 7 / 2 + 1 = 4 wide and covers x 6 to 9; the width given here and the area below must
  // agree.
  Wing side = box(w / 2 + 1, d + 2, 1, Roof::GableAlongZ);
  side.area = {w - 1, -1, w + w / 2 - 1, d};
  side.door = false;
  r.wings.push_back(side);
  r.chimney = true;
  r.porch = true;
  r.fence = true;
  r.fencePostSpacing = 4;
  r.trees = trees;
  return r;
}

Recipe beachHut(std::string title, const Palette& p, int w, int d, int stilts) {
  Recipe r = cottage(std::move(title), p, w, d, Roof::GableAlongZ, false, false, 0);
  r.wings[0].stripes = true;
  r.wings[0].windowSpacing = 3;
  r.stilts = stilts;
  // Replaces the choice cottage() made from the width.
  r.lanterns = true;
  // The margin grows with the stilts: 2 cells for a height of 1, 3 for a height of 2.
  r.plotMargin = stilts + 1;
  return r;
}

Recipe manor(std::string title, const Palette& p, int w, int d, int storeys, int trees) {
  Recipe r{.title = std::move(title), .palette = p, .wings = {box(w, d, storeys, Roof::Hip)}};
  r.wings[0].trimBands = true;
  // Matches the wall's parity, as in shop(), to keep the door centred.
  r.wings[0].doorWidth = w % 2 == 1 ? 1 : 2;
  r.chimney = true;
  r.porch = true;
  r.fence = true;
  r.fencePostSpacing = 4;
  r.trees = trees;
  return r;
}

// The position in this list is not the catalogue number; it only decides the order among houses
// with equal part counts.
std::vector<Recipe> recipes() {
  return {
      cottage("Garden shed", kForest, 4, 3, Roof::GableAlongX, false, true, 0),
      beachHut("Beach hut", kSand, 3, 3, 1),
      cottage("Little cottage", kMeadow, 5, 4, Roof::GableAlongX, true, false, 0),
      cabin("Log cabin", kForest, 5, 5, 0),
      beachHut("Striped beach hut", kPastel, 4, 3, 2),
      tower("Watch tower", kStone, 3, 3, Roof::Hip),
      cottage("Blue cottage", kHarbour, 6, 4, Roof::Hip, true, false, 0),
      cottage("Snowy cabin", kSnow, 5, 4, Roof::GableAlongZ, true, false, 1),
      cabin("Hunting lodge", kBrick, 6, 5, 1),
      lighthouse("Small lighthouse", kLight, 4, 3),
      cottage("Pink cottage", kPastel, 6, 5, Roof::GableAlongX, true, true, 0),
      shop("Corner shop", kMint, 5, 4, 1, false),
      townHouse("Narrow town house", kBrick, 4, 5, 2, false),
      windmill("Windmill", kMeadow, 4, 3),
      cottage("Thatched cottage", kSand, 7, 5, Roof::GableAlongX, true, true, 1),
      tower("Stone tower", kCastle, 4, 4, Roof::Battlements),
      barn("Red barn", kBarn, 6, 7, false, 0),
      townHouse("Harbour house", kHarbour, 5, 5, 2, true),
      shop("Bakery", kMeadow, 6, 5, 1, true),
      beachHut("Boat house", kHarbour, 6, 4, 2),
      cottage("Country cottage", kMeadow, 8, 6, Roof::Hip, true, true, 2),
      lighthouse("Lighthouse", kLight, 5, 4),
      tower("Tower house", kStone, 5, 3, Roof::Hip),
      townHouse("Brick town house", kBrick, 5, 6, 3, false),
      windmill("Mill by the fields", kSand, 5, 4),
      cabin("Mountain chalet", kSnow, 7, 6, 2),
      shop("Flower shop", kPastel, 7, 5, 2, false),
      chapel("Village chapel", kStone, 5, 8, 3, 0),
      barn("Barn with silo", kBarn, 7, 8, true, 1),
      tower("Keep", kCastle, 6, 4, Roof::Battlements),
      townHouse("Mint town house", kMint, 6, 6, 3, true),
      farmhouse("Farmhouse", kMeadow, 7, 5, 1),
      gate("Castle gate", kCastle, 4, 4, 3),
      manor("Villa", kPastel, 7, 6, 2, 1),
      shop("Inn", kBrick, 8, 6, 2, true),
      lighthouse("Tall lighthouse", kLight, 5, 6),
      cottage("Long house", kForest, 11, 6, Roof::GableAlongX, true, true, 2),
      chapel("Chapel on the hill", kMeadow, 7, 10, 4, 1),
      tower("Clock tower", kBrick, 5, 6, Roof::Hip),
      farmhouse("Big farmhouse", kBarn, 9, 6, 2),
      barn("Hay barn", kForest, 9, 10, true, 2),
      townHouse("Merchant house", kHarbour, 7, 7, 4, true),
      manor("Manor", kStone, 9, 7, 2, 2),
      gate("Town gate", kStone, 5, 5, 4),
      windmill("Great windmill", kMeadow, 6, 5),
      shop("Market hall", kMint, 10, 7, 2, true),
      chapel("Church", kStone, 9, 12, 5, 2),
      manor("Country manor", kMeadow, 11, 8, 3, 3),
      gate("Castle gatehouse", kCastle, 6, 6, 5),
      manor("Grand manor", kBrick, 13, 9, 3, 4),
  };
}

}  // namespace

// Works in two passes, since a root name can't be given before all the part counts are known and
// sorted.
std::vector<CatalogueEntry> makeCatalogue() {
  struct Built {
    std::string title;
    HouseKit kit;
    std::size_t parts;
  };
  std::vector<Built> built;
  for (const Recipe& recipe : recipes()) {
    HouseKit kit;
    build(kit, recipe);
    // Taken before the kit is moved from on the next line. finish() may join groups but keeps
    // their parts, so this count still holds for the finished model.
    const std::size_t parts = kit.partCount();
    built.push_back({recipe.title, std::move(kit), parts});
  }
  // Stable, so equal counts keep the order of the list above.
  std::ranges::stable_sort(built, {}, &Built::parts);
  std::vector<CatalogueEntry> entries;
  // m is the place after sorting and becomes the root name. The 20 caps the number of groups;
  // finish() joins neighbouring groups until the model fits.
  for (std::size_t m = 0; m < built.size(); ++m)
    entries.push_back({built[m].title, built[m].kit.finish(std::to_string(m), 20)});
  return entries;
}

}  // namespace bloc::houses
