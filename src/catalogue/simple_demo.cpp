/*
 * Feeds the catalogue grid: it works out how many rows the current view needs, makes one record
 * for each, and scrolls to the chosen tile. loadData() keeps that order, because the jump needs
 * the rows of the reload before it. The scroll list calls back for the row count, height and view;
 * count and contents come from _data, so a change of _data's length needs a reload.
 */
#include "catalogue/simple_demo.h"

#include <cstdio>
#include <string>

#include "catalogue/cell_view.h"
#include "catalogue/list_manager.h"
#include "level/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace bloc {

void SimpleDemo::start() {
  if (!scroller) {
    Log::error("The catalogue grid has no scroll list", &object());
    return;
  }
  // Set before loading, because the reload asks this source for its rows.
  scroller->setDataSource(this);
  loadData();
}

void SimpleDemo::loadData() {
  totalCells = GlobalValues::requiredDataBlocks();
  LoadLargeData();
  jumpToRequiredIndex();
}

void SimpleDemo::LoadLargeData() {
  // The category view needs no pictures; a model view waits for its category's, and shows no
  // rows until the load rebuilds the grid (or the scene).
  const bool ready =
      GlobalValues::isCategoryScene || ListManager::picturesLoaded(GlobalValues::currentCategory);
  _data.clear();
  for (int32_t row = 0; ready && row < totalCells; ++row) _data.push_back({std::to_string(row)});
  if (listManager) {
    if (!ready) {
      listManager->loadingAllSprites(0);
    } else if (listManager->loadingPanel) {
      listManager->loadingPanel->setActive(false);
    }
  }
  if (scroller) scroller->reload();
}

void SimpleDemo::LoadLargeDataButton_OnClick() { LoadLargeData(); }

void SimpleDemo::jumpToRequiredIndex() {
  std::size_t count = 0;
  int32_t chosen = 0;
  // A negative category turns into a huge index here, fails the bounds checks below and leaves the
  // count at 0, so a model view does not jump.
  const auto category = static_cast<std::size_t>(GlobalValues::currentCategory);
  if (GlobalValues::isCategoryScene) {
    count = GlobalValues::categories.size();
    chosen = GlobalValues::currentCategory;
  } else {
    if (category < GlobalValues::listofList.size()) count = GlobalValues::listofList[category].size();
    if (category < GlobalValues::selectedModelsIndex.size())
      chosen = GlobalValues::selectedModelsIndex[category];
  }
  if (count > 6 && scroller) {
    const int32_t spacing = GlobalValues::adsOffset > 0 ? GlobalValues::adsOffset : 0;
    // Counts one extra place after every `spacing` tiles, then halves for two tiles a row. With a
    // spacing of 4, tile 9 is at place 9 + 2 = 11, in row 5.
    const int32_t position = chosen + (spacing > 0 ? chosen / spacing : 0);
    scroller->jumpToRow(position / 2, kJumpSeconds, Ease::linear);
  }
  if (listManager) listManager->openRatingPanel();
}

void SimpleDemo::refreshRows() {
  if (!scroller) return;
  for (RowView* view : scroller->visibleRows()) {
    auto* cell = dynamic_cast<CellView*>(view);
    const auto row = static_cast<std::size_t>(view->rowIndex());
    // Skips a row on screen whose number _data no longer reaches.
    if (cell && row < _data.size()) cell->SetData(_data[row]);
  }
}

int SimpleDemo::numberOfRows(RecyclingList& /*list*/) { return static_cast<int>(_data.size()); }

float SimpleDemo::rowHeight(RecyclingList& /*list*/, int /*row*/) { return kRowHeight; }

RowView* SimpleDemo::rowView(RecyclingList& list, int row) {
  if (!cellViewPrefab) return nullptr;
  auto* cell = dynamic_cast<CellView*>(list.dequeueRowView(*cellViewPrefab));
  if (!cell) return nullptr;
  cell->object().setName(std::to_string(row));
  // Name and contents are set on each request, as the list may hand back a view that showed
  // another row.
  cell->SetData(_data[static_cast<std::size_t>(row)]);
  return cell;
}

}  // namespace bloc
