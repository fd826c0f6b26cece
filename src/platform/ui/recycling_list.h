#pragma once
// A long list that keeps views only for the rows on screen.
//
// A data source answers how many rows there are, how long each is along the list and which
// view shows a row; the list asks it as rows come into view (plus `margin` units before and
// after the viewport) and takes back the views of rows that leave, to hand them out again
// through `dequeueRowView` for other rows. The source fills every part of a view it uses each
// time, as a recycled view still shows its former row.
//
// The list sits on the object of a ScrollRect and lays out that scroll view's content. A
// vertical list (the default) puts its rows top to bottom, stretched across; the scroll
// position is how far the content is scrolled down from its top. A horizontal list puts them
// left to right and leaves their vertical place, and the content's, as the scene set them;
// the scroll position is how far the content is scrolled left from its start. Rows are
// `spacing` units apart inside the padding (paddingTop before the first row, paddingBottom
// after the last, whichever the axis). Lengths and positions are in the content's own units,
// so a scaled content keeps its rows' sizes.

#include <functional>
#include <map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/tween.h"
#include "platform/ui/pointer_event.h"

namespace bloc {

class RecyclingList;
class ScrollRect;
class SceneObject;

// The component on a row view's template that the list hands out and takes back.
class RowView : public Component {
 public:
  // The row the view shows now; -1 while it waits for reuse or is held.
  int rowIndex() const { return row_; }

 private:
  friend class RecyclingList;
  int row_ = -1;
  const SceneObject* prototype_ = nullptr;  // what it was copied from, for reuse
};

class RecyclingListSource {
 public:
  virtual ~RecyclingListSource() = default;
  virtual int numberOfRows(RecyclingList& list) = 0;
  // The row's length along the list: its height, or its width in a horizontal list.
  virtual float rowHeight(RecyclingList& list, int row) = 0;
  // A filled view for the row, usually from list.dequeueRowView(template).
  virtual RowView* rowView(RecyclingList& list, int row) = 0;
  // Offered a waiting view for the row: whether it still shows the row as rowView would fill
  // it, once the source has brought up to date what may change while a view waits (its look,
  // say). Such a view is handed back for the row without asking rowView.
  virtual bool reuseWaiting(RecyclingList& /*list*/, RowView& /*view*/, int /*row*/) { return false; }
};

class RecyclingList final : public Component, public DragHandler {
 public:
  enum class Axis { Vertical, Horizontal };

  Axis axis = Axis::Vertical;
  float spacing = 0.0f;
  float paddingTop = 0.0f;
  float paddingBottom = 0.0f;
  float margin = 100.0f;

  // The source must outlive the list or be replaced first; setting it reloads at the next
  // frame. A source that is a component is dropped when it is destroyed.
  void setDataSource(RecyclingListSource* source);
  RecyclingListSource* dataSource() const;

  // Asks the source again for everything and shows the start of the list.
  void reload();
  // Asks the source again for its rows and shows them from where the list is scrolled now (as
  // far as the new length allows). Waiting views that still show a row go back to it.
  void reloadKeepingPosition();
  // A view made from `prototype` that shows no row now: one taken back earlier, or a new copy
  // under the content. Null (and logged) when the prototype has no RowView.
  RowView* dequeueRowView(const SceneObject& prototype);

  // Leaves the view to its caller until `release`: the list neither moves, hides nor hands it
  // out, and gives its row another view at the next refresh.
  void hold(RowView& view);
  // Takes a held view back, hidden, as the first to be handed out again.
  void release(RowView& view);

  // Scrolls so that the row's start is at the viewport's start (or as near as the list's end
  // allows), over `seconds`; then calls `done`. A touch on the list stops the jump.
  void jumpToRow(int row, float seconds = 0.3f, Ease ease = Ease::linear, std::function<void()> done = {});
  // Scrolls, over `seconds`, just far enough for the row and the gap on either side of it
  // (spacing, or padding at the list's ends) to be in view. False when it is already.
  bool scrollToShow(int row, float seconds = 0.3f);
  bool isJumping() const { return jump_.active; }

  float scrollPosition() const;
  void setScrollPosition(float position);
  float scrollSize() const;
  int rowCount() const { return static_cast<int>(heights_.size()); }
  // Distance of the row's start from the content's start.
  float rowOffset(int row) const;
  // Views of the rows in view, in row order.
  std::vector<RowView*> visibleRows() const;
  // Every view the list has made, in view, waiting or held.
  std::size_t viewCount() const { return active_.size() + spare_.size() + held_.size(); }

  ScrollRect* scrollRect() const;

  void onInitializePotentialDrag(const PointerEvent& event) override;
  void onBeginDrag(const PointerEvent& event) override;

 protected:
  void lateUpdate() override;

 private:
  struct Jump {
    bool active = false;
    float from = 0.0f;
    float to = 0.0f;
    float elapsed = 0.0f;
    float seconds = 0.0f;
    Ease ease = Ease::linear;
    std::function<void()> done;
  };

  // Heights and offsets from the source.
  void measure();
  // Sizes the content for the rows; its scroll position is kept, or set to the start.
  void fitContent(bool keepPosition);
  void refresh();
  // A waiting view the source says still shows the row, taken out of waiting; else null.
  RowView* waitingViewFor(RecyclingListSource& source, int row);
  void recycle(int row);
  void place(RowView& view, int row);
  int axisIndex() const { return axis == Axis::Vertical ? 1 : 0; }
  // The content's own units per unit of the viewport, along the list.
  float contentScale() const;
  float viewportLength() const;
  float contentLength() const;
  void advanceJump(float deltaTime);

  RecyclingListSource* source_ = nullptr;
  Ref<Component> sourceLife_;
  bool sourceIsComponent_ = false;
  bool reloadPending_ = false;
  std::vector<float> heights_;
  std::vector<float> offsets_;
  std::map<int, Ref<RowView>> active_;
  std::vector<Ref<RowView>> spare_;
  std::vector<Ref<RowView>> held_;
  Jump jump_;
};

}  // namespace bloc
