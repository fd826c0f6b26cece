#pragma once
// The catalogue grid's data source: one `Data` row per two tiles, handed to the recycling list
// as rows come into view, each shown by a copy of `cellViewPrefab` (a CellView).

#include <cstdint>
#include <vector>

#include "catalogue/data.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/recycling_list.h"

namespace bloc {

class ListManager;

class SimpleDemo : public Component, public RecyclingListSource {
 public:
  static constexpr float kRowHeight = 190.0f;
  static constexpr float kJumpSeconds = 0.3f;

  // ---- scene settings ----
  Ref<RecyclingList> scroller;
  Ref<ListManager> listManager;
  Ref<SceneObject> cellViewPrefab;

  std::vector<Data> _data;
  int32_t totalCells = 0;  // rows of the current view

  // Rebuilds the grid for the current view: rows, list reload, scroll position.
  void loadData();
  void LoadLargeData();
  void LoadLargeDataButton_OnClick();
  void jumpToRequiredIndex();
  // Fills the rows on screen again where they are, without scrolling (a lock was opened).
  void refreshRows();

  int numberOfRows(RecyclingList& list) override;
  float rowHeight(RecyclingList& list, int row) override;
  RowView* rowView(RecyclingList& list, int row) override;

 protected:
  void start() override;
};

}  // namespace bloc
