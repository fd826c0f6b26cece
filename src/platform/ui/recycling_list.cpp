/*
 * Turns the scroll position into a range of row numbers and keeps a view on each row in that
 * range. measure caches row starts and lengths from the source, fitContent sizes the content from
 * them, and refresh recycles the rows that left before it fills the ones that entered. Views move
 * between active_ (by row), spare_ (waiting) and held_ (lent to a caller). Each frame lateUpdate
 * runs a pending reload first, then the jump, then refresh, so rows are matched to the final
 * position.
 */
#include "platform/ui/recycling_list.h"

#include <algorithm>
#include <cmath>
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
  // An empty sourceLife_ alone is ambiguous: the source may be no component, or a destroyed one.
  // The flag tells them apart, so a dead component's pointer is not returned.
  if (sourceIsComponent_ && !sourceLife_) return nullptr;
  return source_;
}

ScrollRect* RecyclingList::scrollRect() const { return getComponent<ScrollRect>(); }

void RecyclingList::reload() {
  reloadPending_ = false;
  jump_ = {};
  while (!active_.empty()) recycle(active_.begin()->first);
  // The order matters: fitContent needs the measured lengths, and refresh needs the position
  // fitContent has set.
  measure();
  fitContent(false);
  refresh();
}

void RecyclingList::reloadKeepingPosition() {
  reloadPending_ = false;
  jump_ = {};
  // Views wait still shown, so a row that keeps its view neither blinks nor is filled again.
  for (auto& [row, view] : active_) {
    if (!view) continue;
    view->row_ = -1;
    spare_.push_back(view);
  }
  // With no active rows, refresh treats each row in range as entering and offers it the waiting
  // views first.
  active_.clear();
  measure();
  fitContent(true);
  refresh();
  // Whatever is still shown here was taken by no row.
  for (const Ref<RowView>& view : spare_) {
    if (view && view->object().activeSelf()) view->object().setActive(false);
  }
}

void RecyclingList::measure() {
  heights_.clear();
  offsets_.clear();
  RecyclingListSource* source = dataSource();
  const int rows = source ? std::max(0, source->numberOfRows(*this)) : 0;
  heights_.reserve(static_cast<std::size_t>(rows));
  offsets_.reserve(static_cast<std::size_t>(rows));
  float start = paddingTop;
  for (int row = 0; row < rows; ++row) {
    // Offsets must not decrease, as refresh searches them by halving; a negative length therefore
    // counts as 0.
    const float height = std::max(0.0f, source->rowHeight(*this, row));
    offsets_.push_back(start);
    heights_.push_back(height);
    // With paddingTop 10, spacing 5 and lengths 40 and 60, the rows start at 10 and 55.
    start += height + spacing;
  }
}

void RecyclingList::fitContent(bool keepPosition) {
  ScrollRect* scroll = scrollRect();
  if (!scroll || !scroll->content) {
    Log::error("A recycling list needs a scroll view with content on its object", &object());
    return;
  }
  // Read before the content is set below, which puts it back at the start.
  const float kept = scrollPosition();
  scroll->stopMovement();
  RectTransform& content = *scroll->content;
  if (axis == Axis::Vertical) {
    // Pinned to the top edge with the pivot on top, so an anchored y of 0 is the start of the
    // list; a width delta of 0 keeps it as wide as its parent.
    content.set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, contentLength()});
  } else {
    content.set({0.0f, content.anchorMin().y}, {0.0f, content.anchorMax().y}, {0.0f, content.pivot().y},
                {0.0f, content.anchoredPosition().y}, {contentLength(), content.sizeDelta().y});
  }
  // Clamps to the new length, so a list that became shorter ends up at its new end.
  if (keepPosition) setScrollPosition(kept);
}

RowView* RecyclingList::dequeueRowView(const SceneObject& prototype) {
  std::erase_if(spare_, [](const Ref<RowView>& v) { return !v; });
  for (auto it = spare_.begin(); it != spare_.end(); ++it) {
    // Templates are told apart by address, so a copy goes back only to the template object it was
    // made from.
    if ((*it)->prototype_ != &prototype) continue;
    RowView* view = it->get();
    spare_.erase(it);
    view->object().setActive(true);
    return view;
  }
  // Checked before copying, so a bad template leaves no stray object in the scene.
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

void RecyclingList::hold(RowView& view) {
  for (auto it = active_.begin(); it != active_.end(); ++it) {
    if (it->second.get() != &view) continue;
    active_.erase(it);
    break;
  }
  std::erase_if(spare_, [&](const Ref<RowView>& v) { return v.get() == &view; });
  // Holding a view twice adds one entry, so a single release is enough.
  if (std::ranges::none_of(held_, [&](const Ref<RowView>& v) { return v.get() == &view; }))
    held_.emplace_back(&view);
  view.row_ = -1;
}

void RecyclingList::release(RowView& view) {
  const auto held = std::ranges::find_if(held_, [&](const Ref<RowView>& v) { return v.get() == &view; });
  // A view that is not held is ignored, which keeps a second release from queueing it twice.
  if (held == held_.end()) return;
  held_.erase(held);
  view.object().setActive(false);
  // Both searches of spare_ start at the front, while recycle appends at the back.
  spare_.insert(spare_.begin(), Ref<RowView>(&view));
}

void RecyclingList::jumpToRow(int row, float seconds, Ease ease, std::function<void()> done) {
  if (heights_.empty()) return;
  // The row number is clamped first, then its offset: with content 1000 long and a viewport of
  // 300, a row starting at 850 gives 700.
  const float target = std::clamp(rowOffset(std::clamp(row, 0, rowCount() - 1)), 0.0f, scrollSize());
  if (ScrollRect* scroll = scrollRect()) scroll->stopMovement();
  if (seconds <= 0.0f) {
    // Cleared before the callback, so that done can start another jump.
    jump_ = {};
    setScrollPosition(target);
    if (done) done();
    return;
  }
  // Replaces a jump under way, whose own callback is then not called.
  jump_ = {true, scrollPosition(), target, 0.0f, seconds, ease, std::move(done)};
}

bool RecyclingList::scrollToShow(int row, float seconds) {
  if (row < 0 || row >= rowCount()) return false;
  const auto at = static_cast<std::size_t>(row);
  // The gaps count as part of the row: at offset 55, length 60 and spacing 5 it spans 50 to 120,
  // so a viewport of 100 at position 0 scrolls to 20.
  const float start = offsets_[at] - (row == 0 ? paddingTop : spacing);
  const float end = offsets_[at] + heights_[at] + (row == rowCount() - 1 ? paddingBottom : spacing);
  // During a jump the row is judged against where the jump will end, not against the passing
  // position.
  const float now = jump_.active ? jump_.to : scrollPosition();
  float target = now;
  if (start < now) {
    target = start;
  } else if (end > now + viewportLength()) {
    target = end - viewportLength();
  }
  target = std::clamp(target, 0.0f, scrollSize());
  if (std::abs(target - scrollPosition()) < 1e-3f) return false;
  if (ScrollRect* scroll = scrollRect()) scroll->stopMovement();
  if (seconds <= 0.0f) {
    jump_ = {};
    setScrollPosition(target);
  } else {
    jump_ = {true, scrollPosition(), target, 0.0f, seconds, Ease::linear, {}};
  }
  return true;
}

float RecyclingList::scrollPosition() const {
  ScrollRect* scroll = scrollRect();
  if (!scroll || !scroll->content) return 0.0f;
  const float moved = scroll->content->anchoredPosition()[axisIndex()];
  // Scrolling down moves the content up (positive y), scrolling on in a horizontal list moves it
  // left (negative x). Dividing by the scale gives row units: at scale 2, a move of 300 is
  // position 150.
  return (axis == Axis::Vertical ? moved : -moved) / contentScale();
}

void RecyclingList::setScrollPosition(float position) {
  ScrollRect* scroll = scrollRect();
  if (!scroll || !scroll->content) return;
  const float clamped = std::clamp(position, 0.0f, scrollSize()) * contentScale();
  glm::vec2 now = scroll->content->anchoredPosition();
  now[axisIndex()] = axis == Axis::Vertical ? clamped : -clamped;
  scroll->content->setAnchoredPosition(now);
  refresh();
}

float RecyclingList::scrollSize() const { return std::max(0.0f, contentLength() - viewportLength()); }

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

void RecyclingList::onInitializePotentialDrag(const PointerEvent& /*event*/) { jump_ = {}; }

void RecyclingList::onBeginDrag(const PointerEvent& /*event*/) { jump_ = {}; }

void RecyclingList::lateUpdate() {
  if (reloadPending_) reload();
  advanceJump(engine().deltaTime());
  // Needed without a jump too, as the scroll view moves the content itself when dragged or
  // gliding.
  refresh();
}

void RecyclingList::advanceJump(float deltaTime) {
  if (!jump_.active) return;
  jump_.elapsed += deltaTime;
  // Summed frame times carry rounding; the jump ends on the frame that reaches its length.
  const bool finished = jump_.elapsed + 1e-4f >= jump_.seconds;
  // The length is above 0 here, since a jump of 0 seconds or less is carried out at once and never
  // stored.
  const float t = finished ? 1.0f : jump_.elapsed / jump_.seconds;
  setScrollPosition(jump_.from + (jump_.to - jump_.from) * easeFraction(jump_.ease, t));
  if (!finished) return;
  // Moved out and the jump reset before the call, so a jump started by the callback is not wiped
  // afterwards.
  std::function<void()> done = std::move(jump_.done);
  jump_ = {};
  if (done) done();
}

void RecyclingList::refresh() {
  RecyclingListSource* source = dataSource();
  if (!source || !scrollRect() || !scrollRect()->content) return;
  const float top = scrollPosition() - margin;
  const float bottom = scrollPosition() + viewportLength() + margin;
  // Rows are in offset order: the first one ending past `top` to the last one starting before
  // `bottom` are in view.
  const auto rows = std::views::iota(0, rowCount());
  // A row ending exactly at `top` is out. With starts 10, 55, 120, lengths 40, 60, 60, and a range
  // from 50 to 100, the first row is 1.
  const int first = static_cast<int>(
      std::ranges::partition_point(rows, [&](int r) { return offsets_[r] + heights_[r] <= top; }) -
      rows.begin());
  // The row before the first one starting at or after `bottom`; in the same example that is row 1.
  // An empty list gives -1, and the loops below do nothing.
  const int last =
      static_cast<int>(std::lower_bound(offsets_.begin(), offsets_.end(), bottom) - offsets_.begin()) - 1;

  // Collected first, as recycle erases from active_ and would break the loop over it. Rows whose
  // view was destroyed go too and get a new one below.
  std::vector<int> leaving;
  for (const auto& [row, view] : active_) {
    if (row < first || row > last || !view) leaving.push_back(row);
  }
  for (int row : leaving) recycle(row);

  for (int row = first; row <= last; ++row) {
    if (active_.contains(row)) continue;
    RowView* view = waitingViewFor(*source, row);
    if (!view) view = source->rowView(*this, row);
    // The row stays empty and is asked for again at the next refresh.
    if (!view) continue;
    view->row_ = row;
    place(*view, row);
    active_[row] = view;
  }
}

RowView* RecyclingList::waitingViewFor(RecyclingListSource& source, int row) {
  for (auto it = spare_.begin(); it != spare_.end(); ++it) {
    if (!*it || !source.reuseWaiting(*this, **it, row)) continue;
    RowView* view = it->get();
    spare_.erase(it);
    view->object().setActive(true);
    return view;
  }
  return nullptr;
}

void RecyclingList::recycle(int row) {
  const auto it = active_.find(row);
  if (it == active_.end()) return;
  // Copied before the erase, which destroys the map's own reference.
  Ref<RowView> view = it->second;
  active_.erase(it);
  if (!view) return;
  view->row_ = -1;
  view->object().setActive(false);
  spare_.push_back(view);
}

void RecyclingList::place(RowView& view, int row) {
  const auto at = static_cast<std::size_t>(row);
  RectTransform& rect = RectTransform::of(view.object());
  if (axis == Axis::Vertical) {
    rect.set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -offsets_[at]}, {0.0f, heights_[at]});
    return;
  }
  const glm::vec2 pivot = rect.pivot();
  const glm::vec2 anchorMin{0.0f, rect.anchorMin().y};
  const glm::vec2 anchorMax{0.0f, rect.anchorMax().y};
  // The position is that of the pivot: a row at 55 with length 60 and pivot 0.5 goes to 85, which
  // puts its left edge at 55.
  const glm::vec2 position{offsets_[at] + pivot.x * heights_[at], rect.anchoredPosition().y};
  const glm::vec2 size{heights_[at], rect.sizeDelta().y};
  // A view that stays in its row is left as it is: setting lays its whole subtree out again.
  if (rect.anchorMin() != anchorMin || rect.anchorMax() != anchorMax || rect.anchoredPosition() != position ||
      rect.sizeDelta() != size) {
    rect.set(anchorMin, anchorMax, pivot, position, size);
  }
}

float RecyclingList::contentScale() const {
  ScrollRect* scroll = scrollRect();
  if (!scroll || !scroll->content) return 1.0f;
  const float scale = std::abs(scroll->content->transform().localScale()[axisIndex()]);
  // A scale of 0 counts as 1, since positions and lengths are divided by it.
  return scale > 0.0f ? scale : 1.0f;
}

float RecyclingList::viewportLength() const {
  ScrollRect* scroll = scrollRect();
  return scroll ? scroll->viewBounds().size()[axisIndex()] / contentScale() : 0.0f;
}

float RecyclingList::contentLength() const {
  // The last row's end, without the spacing that measure added after it.
  const float rows = heights_.empty() ? paddingTop : offsets_.back() + heights_.back();
  return rows + paddingBottom;
}

}  // namespace bloc
