#pragma once
// A row of the catalogue grid: two tiles, left (child 0) and right (child 1). Each tile is a
// button named after what it shows (a model or category index, or a promotion ordinal) and
// tagged "Untagged" or "Ads", with three children: the picture, the lock marker and the caption;
// a fourth, the remove control, shows on the tiles of the player's own models.
//
// Flat tile position k = 2 x row + tile counts tiles left to right, row by row. Every positive
// multiple of `adsOffset` is a promotion tile (ordinal k / adsOffset); the others show entry
// k - k / adsOffset. Rows are recycled, so filling a row sets everything a tile shows.

#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/data.h"
#include "platform/ui/recycling_list.h"

namespace bloc {

class SceneObject;

class CellView : public RowView {
 public:
  void SetData(const Data& data);

  // What the tile at a flat position shows, by the current view's tile count.
  struct TileKind {
    enum class Kind { Hidden, Promotion, Entry } kind = Kind::Hidden;
    int32_t number = 0;  // promotion ordinal or entry index
  };
  static TileKind kindOf(int32_t position);
  // "0%", "37.5%", "100%": no decimals for a whole number, one otherwise.
  static std::string progressCaption(float percent);
  // Models 2 and 3 of every four of a shipped category are locked until a rewarded video opens
  // them; the player's own models never are.
  static bool isLocked(int32_t category, int32_t model);

 private:
  void fillTile(SceneObject& tile, int32_t position) const;
};

}  // namespace bloc
