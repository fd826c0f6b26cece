#pragma once
// A long vertical list that keeps views only for the rows on screen.
//
// A data source answers how many rows there are, how tall each is and which view shows a row;
// the list asks it as rows come into view (plus `margin` units above and below the viewport)
// and takes back the views of rows that leave, to hand them out again through
// `dequeueRowView` for other rows. The source fills every part of a view it uses each time, as
// a recycled view still shows its former row.
//
// The list sits on the object of a vertical ScrollRect and lays out that scroll view's content:
// rows top to bottom, stretched across, `spacing` units apart inside the padding. The scroll
// position is how far the content is scrolled down from its top, 0 to scrollSize().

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
  // The row the view shows now; -1 while it waits for reuse.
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
  virtual float rowHeight(RecyclingList& list, int row) = 0;
  // A filled view for the row, usually from list.dequeueRowView(template).
  virtual RowView* rowView(RecyclingList& list, int row) = 0;
};

class RecyclingList final : public Component, public DragHandler {
 public:
  float spacing = 0.0f;
  float paddingTop = 0.0f;
  float paddingBottom = 0.0f;
  float margin = 100.0f;

  // The source must outlive the list or be replaced first; setting it reloads at the next
  // frame. A source that is a component is dropped when it is destroyed.
  void setDataSource(RecyclingListSource* source);
  RecyclingListSource* dataSource() const;

  // Asks the source again for everything and shows the top of the list.
  void reload();
  // A view made from `prototype` that shows no row now: one taken back earlier, or a new copy
  // under the content. Null (and logged) when the prototype has no RowView.
  RowView* dequeueRowView(const SceneObject& prototype);

  // Scrolls so that the row's top is at the viewport's top (or as near as the list's end
  // allows), over `seconds`; then calls `done`. A drag stops the jump.
  void jumpToRow(int row, float seconds = 0.3f, Ease ease = Ease::linear, std::function<void()> done = {});
  bool isJumping() const { return jump_.active; }

  float scrollPosition() const;
  void setScrollPosition(float position);
  float scrollSize() const;
  int rowCount() const { return static_cast<int>(heights_.size()); }
  // Distance of the row's top from the content's top.
  float rowOffset(int row) const;
  // Views of the rows in view, in row order.
  std::vector<RowView*> visibleRows() const;
  // Every view the list has made, in view or waiting.
  std::size_t viewCount() const { return active_.size() + spare_.size(); }

  ScrollRect* scrollRect() const;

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

  void refresh();
  void recycle(int row);
  void place(RowView& view, int row);
  float viewportHeight() const;
  float contentHeight() const;
  void advanceJump(float deltaTime);

  RecyclingListSource* source_ = nullptr;
  Ref<Component> sourceLife_;
  bool sourceIsComponent_ = false;
  bool reloadPending_ = false;
  std::vector<float> heights_;
  std::vector<float> offsets_;
  std::map<int, Ref<RowView>> active_;
  std::vector<Ref<RowView>> spare_;
  Jump jump_;
};

}  // namespace bloc
