#include "platform/ui/recycling_list.h"

#include <algorithm>
#include <ranges>
#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace bloc {

void RecyclingList::setDataSource(RecyclingListSource* source) {
  source_ = source;
  auto* component = dynamic_cast<Component*>(source);
  sourceLife_ = component;
  sourceIsComponent_ = component != nullptr;
  reloadPending_ = true;
}

RecyclingListSource* RecyclingList::dataSource() const {
  if (sourceIsComponent_ && !sourceLife_) return nullptr;
  return source_;
}

ScrollRect* RecyclingList::scrollRect() const { return getComponent<ScrollRect>(); }

void RecyclingList::reload() {
  reloadPending_ = false;
  jump_ = {};
  while (!active_.empty()) recycle(active_.begin()->first);
  heights_.clear();
  offsets_.clear();

  RecyclingListSource* source = dataSource();
  const int rows = source ? std::max(0, source->numberOfRows(*this)) : 0;
  float top = paddingTop;
  for (int row = 0; row < rows; ++row) {
    const float height = std::max(0.0f, source->rowHeight(*this, row));
    offsets_.push_back(top);
    heights_.push_back(height);
    top += height + spacing;
  }

  ScrollRect* scroll = scrollRect();
  if (!scroll || !scroll->content) {
    Log::error("A recycling list needs a scroll view with content on its object", &object());
    return;
  }
  scroll->stopMovement();
  scroll->content->set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, contentHeight()});
  refresh();
}

RowView* RecyclingList::dequeueRowView(const SceneObject& prototype) {
  std::erase_if(spare_, [](const Ref<RowView>& v) { return !v; });
  for (auto it = spare_.begin(); it != spare_.end(); ++it) {
    if ((*it)->prototype_ != &prototype) continue;
    RowView* view = it->get();
    spare_.erase(it);
    view->object().setActive(true);
    return view;
  }
  if (!prototype.getComponent<RowView>()) {
    Log::error("The row template \"" + prototype.name() + "\" has no row view component", &object());
    return nullptr;
  }
  ScrollRect* scroll = scrollRect();
  SceneObject* parent = scroll && scroll->content ? &scroll->content->object() : &object();
  RowView* view = engine().instantiate(prototype, parent).getComponent<RowView>();
  view->prototype_ = &prototype;
  return view;
}

void RecyclingList::jumpToRow(int row, float seconds, Ease ease, std::function<void()> done) {
  if (heights_.empty()) return;
  const float target = std::clamp(rowOffset(std::clamp(row, 0, rowCount() - 1)), 0.0f, scrollSize());
  if (ScrollRect* scroll = scrollRect()) scroll->stopMovement();
  if (seconds <= 0.0f) {
    jump_ = {};
    setScrollPosition(target);
    if (done) done();
    return;
  }
  jump_ = {true, scrollPosition(), target, 0.0f, seconds, ease, std::move(done)};
}

float RecyclingList::scrollPosition() const {
  ScrollRect* scroll = scrollRect();
  return scroll && scroll->content ? scroll->content->anchoredPosition().y : 0.0f;
}

void RecyclingList::setScrollPosition(float position) {
  ScrollRect* scroll = scrollRect();
  if (!scroll || !scroll->content) return;
  const glm::vec2 now = scroll->content->anchoredPosition();
  scroll->content->setAnchoredPosition({now.x, std::clamp(position, 0.0f, scrollSize())});
  refresh();
}

float RecyclingList::scrollSize() const { return std::max(0.0f, contentHeight() - viewportHeight()); }

float RecyclingList::rowOffset(int row) const {
  if (row < 0 || row >= rowCount()) return 0.0f;
  return offsets_[static_cast<std::size_t>(row)];
}

std::vector<RowView*> RecyclingList::visibleRows() const {
  std::vector<RowView*> out;
  for (const auto& [row, view] : active_) {
    if (view) out.push_back(view.get());
  }
  return out;
}

void RecyclingList::onBeginDrag(const PointerEvent& /*event*/) { jump_ = {}; }

void RecyclingList::lateUpdate() {
  if (reloadPending_) reload();
  advanceJump(engine().deltaTime());
  refresh();
}

void RecyclingList::advanceJump(float deltaTime) {
  if (!jump_.active) return;
  jump_.elapsed += deltaTime;
  // Summed frame times carry rounding; the jump ends on the frame that reaches its length.
  const bool finished = jump_.elapsed + 1e-4f >= jump_.seconds;
  const float t = finished ? 1.0f : jump_.elapsed / jump_.seconds;
  setScrollPosition(jump_.from + (jump_.to - jump_.from) * easeFraction(jump_.ease, t));
  if (!finished) return;
  std::function<void()> done = std::move(jump_.done);
  jump_ = {};
  if (done) done();
}

void RecyclingList::refresh() {
  RecyclingListSource* source = dataSource();
  if (!source || !scrollRect() || !scrollRect()->content) return;
  const float top = scrollPosition() - margin;
  const float bottom = scrollPosition() + viewportHeight() + margin;
  // Rows are in offset order: the first one ending below `top` to the last one starting above
  // `bottom` are in view.
  const auto rows = std::views::iota(0, rowCount());
  const int first = static_cast<int>(
      std::ranges::partition_point(rows, [&](int r) { return offsets_[r] + heights_[r] <= top; }) - rows.begin());
  const int last =
      static_cast<int>(std::lower_bound(offsets_.begin(), offsets_.end(), bottom) - offsets_.begin()) - 1;

  std::vector<int> leaving;
  for (const auto& [row, view] : active_) {
    if (row < first || row > last || !view) leaving.push_back(row);
  }
  for (int row : leaving) recycle(row);

  for (int row = first; row <= last; ++row) {
    if (active_.contains(row)) continue;
    RowView* view = source->rowView(*this, row);
    if (!view) continue;
    view->row_ = row;
    place(*view, row);
    active_[row] = view;
  }
}

void RecyclingList::recycle(int row) {
  const auto it = active_.find(row);
  if (it == active_.end()) return;
  Ref<RowView> view = it->second;
  active_.erase(it);
  if (!view) return;
  view->row_ = -1;
  view->object().setActive(false);
  spare_.push_back(view);
}

void RecyclingList::place(RowView& view, int row) {
  const auto at = static_cast<std::size_t>(row);
  RectTransform::of(view.object())
      .set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -offsets_[at]}, {0.0f, heights_[at]});
}

float RecyclingList::viewportHeight() const {
  ScrollRect* scroll = scrollRect();
  return scroll ? scroll->viewBounds().size().y : 0.0f;
}

float RecyclingList::contentHeight() const {
  const float rows = heights_.empty() ? paddingTop : offsets_.back() + heights_.back();
  return rows + paddingBottom;
}

}  // namespace bloc
