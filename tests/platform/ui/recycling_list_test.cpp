/*
 * Checks that a list with many rows keeps views just for those near the viewport and hands the
 * same views out again as it scrolls. A data source answers each request by dequeuing a view made
 * from a template and filling it, while the tests move the list and inspect its visible rows,
 * positions and view count. One fixture is a vertical list, the other a horizontal strip with
 * scaled content, gaps and padding. Both set up the content, template and layout before giving the
 * list its data source, then run a frame so the first views exist.
 */
#include "platform/ui/recycling_list.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

namespace bloc {
namespace {

// Remembers what the view was last filled with, -1 until then, so tests can tell a refilled view
// from one left as it was.
struct Cell : RowView {
  int shown = -1;
};

struct Rows : Component, RecyclingListSource {
  int count = 100;
  Ref<SceneObject> prototype;
  std::vector<int> asked;

  int numberOfRows(RecyclingList&) override { return count; }
  float rowHeight(RecyclingList&, int) override { return 190.0f; }
  // The dequeued view may be new or may still hold an earlier row, so everything row-specific is
  // set again. The cast relies on the template carrying a Cell. Naming the object after its row
  // lets a test find it as "content/10".
  RowView* rowView(RecyclingList& list, int row) override {
    asked.push_back(row);
    auto* cell = static_cast<Cell*>(list.dequeueRowView(*prototype));
    cell->shown = row;
    cell->object().setName(std::to_string(row));
    return cell;
  }
};

// A list 1000 x 1000 in the middle of the screen (its top at y 1460) of 190-unit rows, 100
// units of margin kept above and below.
class UiRecyclingList : public test::UiTest {
 protected:
  UiRecyclingList() {
    SceneObject& row = engine.createTemplate("Row");
    RectTransform::of(row);
    row.addComponent<Image>();
    row.addComponent<Cell>();

    SceneObject& view = widget("List", {0, 0}, {1000, 1000});
    view.addComponent<RectMask>();
    scroll = &view.addComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->content = RectTransform::of(view.createChild("content"));
    list = &view.addComponent<RecyclingList>();
    rows = &view.addComponent<Rows>();
    rows->prototype = row;
    list->setDataSource(rows);
    frame();
  }

  // Keeps the list's own order, so comparing with range() checks the order as well as the set of
  // rows.
  std::vector<int> visible() const {
    std::vector<int> out;
    for (RowView* v : list->visibleRows()) {
      EXPECT_EQ(static_cast<Cell*>(v)->shown, v->rowIndex()) << "a view shows the row it stands for";
      EXPECT_TRUE(v->object().activeInHierarchy());
      out.push_back(v->rowIndex());
    }
    return out;
  }
  static std::vector<int> range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
  }
  std::set<const SceneObject*> viewObjects() const {
    std::set<const SceneObject*> out;
    for (RowView* v : list->visibleRows()) out.insert(&v->object());
    return out;
  }

  ScrollRect* scroll = nullptr;
  RecyclingList* list = nullptr;
  Rows* rows = nullptr;
};

TEST_F(UiRecyclingList, OnlyTheRowsInViewAndTheMarginHaveViewsAndTheyAreReused) {
  EXPECT_EQ(list->rowCount(), 100);
  // The window ends at 1100. Row 5 starts at 5 * 190 = 950 and is in, row 6 starts at 1140 and is
  // out.
  EXPECT_EQ(visible(), range(0, 5)) << "rows reaching into the 1000 units plus 100 of margin";
  EXPECT_EQ(list->viewCount(), 6u);
  const auto first = viewObjects();

  // The window is now 1900 to 3100. Row 9 ends exactly at 1900 and does not count, while row 16
  // starts at 3040 and does.
  list->setScrollPosition(2000);
  EXPECT_EQ(visible(), range(10, 16));
  EXPECT_EQ(list->viewCount(), 7u) << "six views came back for new rows and one was added";
  const auto later = viewObjects();
  EXPECT_TRUE(std::includes(later.begin(), later.end(), first.begin(), first.end()));
  // Row 10 starts 1900 units down, 100 above the viewport's top.
  SceneObject* tenth = engine.find("List")->findChild("content/10");
  ASSERT_NE(tenth, nullptr);
  const Rect r = RectTransform::of(*tenth).screenRect();
  EXPECT_FLOAT_EQ(r.y + r.height, 1460.0f + 100.0f);
  EXPECT_FLOAT_EQ(r.height, 190.0f);
  EXPECT_FLOAT_EQ(r.width, 1000.0f);

  list->setScrollPosition(0);
  EXPECT_EQ(visible(), range(0, 5));
  EXPECT_EQ(list->viewCount(), 7u);

  // A finger drags the list up by 400 units once past the threshold.
  const glm::vec2 p = screenPoint({0, 0});
  down(p);
  moveTo(p + glm::vec2(0, 10));  // the drag begins here
  // The 10 units that began the drag do not scroll the list, so it ends at 400 and not 410. The
  // window 300 to 1500 then drops row 0, which ends at 190, and takes in row 7, which starts at
  // 1330.
  dragTo(p + glm::vec2(0, 10), p + glm::vec2(0, 410), 8);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 400.0f);
  EXPECT_EQ(visible(), range(1, 7));
  // On the way, a window of 1200 units met up to 8 rows of 190 at once (scrolled 280: rows 0
  // to 7); never more views than that.
  EXPECT_EQ(list->viewCount(), 8u);
}

TEST_F(UiRecyclingList, JumpingAnimatesToTheRowInTheGivenTime) {
  int done = 0;
  // Row 20 starts at 20 * 190 = 3800, so a linear jump is at 1900 after half its time.
  list->jumpToRow(20, 0.3f, Ease::linear, [&] { ++done; });
  engine.advance(0.15);
  EXPECT_NEAR(list->scrollPosition(), 1900.0f, 1.0f) << "half way at half time";
  EXPECT_EQ(done, 0);
  engine.advance(0.15);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 3800.0f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(list->isJumping());
  EXPECT_EQ(visible(), range(19, 25));
  // More time after the end shows that the callback runs once and not on each later frame.
  engine.advance(0.5);
  EXPECT_EQ(done, 1);

  list->jumpToRow(99, 0.3f);
  engine.advance(0.3);
  EXPECT_FLOAT_EQ(list->scrollPosition(), list->scrollSize()) << "the last rows cannot reach the top";
  EXPECT_FLOAT_EQ(list->scrollSize(), 100 * 190.0f - 1000.0f);
}

TEST_F(UiRecyclingList, ReloadingAsksAgainAndStartsAtTheTop) {
  // At 5000 the window 4900 to 6100 needs rows 25 to 32, so eight views exist before the list
  // shrinks to three rows.
  list->setScrollPosition(5000);
  const std::size_t made = list->viewCount();
  rows->count = 3;
  rows->asked.clear();
  list->reload();
  EXPECT_EQ(list->rowCount(), 3);
  EXPECT_EQ(list->scrollPosition(), 0.0f);
  EXPECT_EQ(visible(), range(0, 2));
  EXPECT_EQ(rows->asked, range(0, 2));
  EXPECT_EQ(list->viewCount(), made) << "no new views for fewer rows";
  EXPECT_EQ(scroll->content->rect().height, 3 * 190.0f);
}

struct KeptRows : Rows {
  // Rows show these items; a waiting view that still shows its item goes back to it as it is.
  std::vector<int> items;

  int numberOfRows(RecyclingList&) override { return static_cast<int>(items.size()); }
  // On a horizontal list this length runs along the strip, so it sets a row's width.
  float rowHeight(RecyclingList&, int) override { return 100.0f; }
  RowView* rowView(RecyclingList& list, int row) override {
    // Records the item, not the row number as Rows does, since the two differ once an item is
    // erased.
    asked.push_back(items[static_cast<std::size_t>(row)]);
    auto* cell = static_cast<Cell*>(list.dequeueRowView(*prototype));
    cell->shown = items[static_cast<std::size_t>(row)];
    cell->object().setName(std::to_string(cell->shown));
    return cell;
  }
  // Compares by item because rows shift. Once item 10 is erased, row 10 holds item 11, and the
  // view already showing 11 is accepted without a call to rowView.
  bool reuseWaiting(RecyclingList&, RowView& view, int row) override {
    return static_cast<const Cell&>(view).shown == items[static_cast<std::size_t>(row)];
  }
};

// A strip 1000 x 300 in the middle of the screen (its left edge at x 40) whose content is
// drawn twice its size and stands 50 units above the strip's middle: rows of 100 content
// units show 200 pixels wide, 10 units apart and 20 from the ends; 50 units of margin.
class UiHorizontalList : public test::UiTest {
 protected:
  UiHorizontalList() {
    SceneObject& row = engine.createTemplate("Card");
    RectTransform::of(row).set({0, 0.5f}, {0, 0.5f}, glm::vec2(0.5f), {0, 0}, {100, 80});
    row.addComponent<Image>();
    row.addComponent<Cell>();

    SceneObject& view = widget("Strip", {0, 0}, {1000, 300});
    view.addComponent<RectMask>();
    scroll = &view.addComponent<ScrollRect>();
    scroll->vertical = false;
    // Without inertia the strip stays where the finger left it, so positions can be checked
    // exactly after a release.
    scroll->inertia = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    SceneObject& content = view.createChild("content");
    RectTransform::of(content).set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 50}, {10, 80});
    // At double size the 1000-pixel strip shows 500 content units, and a finger moving 2 pixels
    // scrolls by 1 unit.
    content.transform().setLocalScale(glm::vec3(2.0f));
    scroll->content = RectTransform::of(content);
    list = &view.addComponent<RecyclingList>();
    list->axis = RecyclingList::Axis::Horizontal;
    // Row i starts at 20 + i * 110. The top and bottom paddings act as the left and right ends on
    // this axis.
    list->spacing = 10.0f;
    list->paddingTop = list->paddingBottom = 20.0f;
    list->margin = 50.0f;
    rows = &view.addComponent<KeptRows>();
    rows->prototype = row;
    for (int i = 0; i < 40; ++i) rows->items.push_back(i);
    list->setDataSource(rows);
    frame();
  }

  std::vector<int> shown() const {
    std::vector<int> out;
    for (RowView* v : list->visibleRows()) {
      EXPECT_TRUE(v->object().activeInHierarchy());
      out.push_back(static_cast<Cell*>(v)->shown);
    }
    return out;
  }
  // Looks up by item, not row. A missing item fails the test but does not stop it, and the empty
  // rectangle lets the caller go on.
  Rect onScreen(int item) const {
    for (RowView* v : list->visibleRows()) {
      if (static_cast<Cell*>(v)->shown == item) return RectTransform::of(v->object()).screenRect();
    }
    ADD_FAILURE() << "item " << item << " has no view";
    return {};
  }
  static std::vector<int> range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
  }

  ScrollRect* scroll = nullptr;
  RecyclingList* list = nullptr;
  KeptRows* rows = nullptr;
};

TEST_F(UiHorizontalList, RowsRunLeftToRightInTheContentsOwnUnitsAndKeepTheirHeight) {
  // 500 content units on view, 50 of margin after them: rows starting before 550.
  EXPECT_EQ(shown(), range(0, 4));
  // 40 rows with their gaps, less the gap after the last, plus both paddings, less the 500 units
  // in view: 3930.
  EXPECT_FLOAT_EQ(list->scrollSize(), 20 + 40 * 110 - 10 + 20 - 500.0f);
  const Rect first = onScreen(0);
  EXPECT_FLOAT_EQ(first.x, 40.0f + 2 * 20.0f);
  EXPECT_FLOAT_EQ(first.width, 200.0f);
  EXPECT_FLOAT_EQ(first.height, 160.0f) << "the template's height, drawn twice its size";
  EXPECT_FLOAT_EQ(first.y + first.height / 2, 960.0f + 50.0f) << "where the scene put the content";
  EXPECT_FLOAT_EQ(onScreen(1).x - first.x, 220.0f);

  list->setScrollPosition(1000.0f);
  // The scroll position counts content units, but the anchored position is in the strip's unscaled
  // units, hence twice as far and to the left.
  EXPECT_FLOAT_EQ(scroll->content->anchoredPosition().x, -2000.0f);
  // Rows ending past 950 and starting before 1550.
  EXPECT_EQ(shown(), range(8, 13));
  EXPECT_FLOAT_EQ(onScreen(9).x, 40.0f + 2 * (20 + 9 * 110 - 1000.0f));

  // A finger scrolls the strip back by 300 pixels: 150 content units.
  const glm::vec2 p = screenPoint({0, 0});
  down(p);
  moveTo(p + glm::vec2(10, 0));  // the drag begins here
  dragTo(p + glm::vec2(10, 0), p + glm::vec2(310, 0), 6);
  up(p + glm::vec2(310, 0));
  EXPECT_FLOAT_EQ(list->scrollPosition(), 850.0f);
  EXPECT_EQ(shown(), range(7, 12));
}

TEST_F(UiHorizontalList, ReloadingInPlaceKeepsThePositionAndTheViewsThatStillShowTheirItems) {
  list->setScrollPosition(1000.0f);
  const std::vector<int> before = shown();
  std::set<const SceneObject*> views;
  for (RowView* v : list->visibleRows()) views.insert(&v->object());

  // Item 10 leaves the list: the rows after it move up by one.
  rows->items.erase(rows->items.begin() + 10);
  rows->asked.clear();
  list->reloadKeepingPosition();
  EXPECT_FLOAT_EQ(list->scrollPosition(), 1000.0f);
  EXPECT_EQ(shown(), (std::vector<int>{8, 9, 11, 12, 13, 14}));
  EXPECT_EQ(rows->asked, std::vector<int>{14}) << "only the item new to the view is filled";
  for (RowView* v : list->visibleRows()) {
    if (static_cast<Cell*>(v)->shown != 14) {
      EXPECT_TRUE(views.contains(&v->object()));
    }
  }
  EXPECT_EQ(before, range(8, 13));

  // Fewer rows than the position reaches: the list shows its end.
  rows->items.resize(8);
  list->reloadKeepingPosition();
  EXPECT_FLOAT_EQ(list->scrollPosition(), list->scrollSize());
  EXPECT_FLOAT_EQ(list->scrollSize(), 20 + 8 * 110 - 10 + 20 - 500.0f);
  EXPECT_EQ(shown(), range(3, 7));
}

TEST_F(UiHorizontalList, AHeldViewIsLeftAloneUntilItIsReleased) {
  RowView& second = *list->visibleRows()[1];
  const std::size_t made = list->viewCount();
  list->hold(second);
  // rowView renames what it fills, so this name would be lost if the held view were filled again.
  second.object().setName("held");
  EXPECT_EQ(second.rowIndex(), -1);
  EXPECT_EQ(list->viewCount(), made) << "held views still count";

  rows->items.erase(rows->items.begin() + 1);
  list->reloadKeepingPosition();
  // Going far away and back makes the list return and hand out its views, which would expose the
  // held one if it were among them.
  for (int at : {0, 2000, 0}) {
    list->setScrollPosition(static_cast<float>(at));
    for (RowView* v : list->visibleRows()) EXPECT_NE(v, &second) << "never handed out while held";
  }
  EXPECT_TRUE(second.object().activeSelf()) << "nor hidden";
  EXPECT_EQ(second.object().name(), "held");

  list->release(second);
  EXPECT_FALSE(second.object().activeSelf());
  // The released view was last filled with item 1, so once that item is back in row 1,
  // reuseWaiting accepts the view.
  rows->items.insert(rows->items.begin() + 1, 1);
  list->reloadKeepingPosition();
  EXPECT_EQ(&list->visibleRows()[1]->object(), &second.object()) << "first in line for reuse";
  EXPECT_TRUE(second.object().activeSelf());
}

TEST_F(UiHorizontalList, ScrollingToShowARowMovesOnlyAsFarAsItsGapsNeed) {
  EXPECT_FALSE(list->scrollToShow(2)) << "already on view";
  EXPECT_FALSE(list->isJumping());

  ASSERT_TRUE(list->scrollToShow(10, 0.3f));
  engine.advance(0.15);
  EXPECT_TRUE(list->isJumping());
  engine.advance(0.15);
  // Row 10 ends at 20 + 10 * 110 + 100 = 1220, its gap 10 more: the view's end.
  EXPECT_FLOAT_EQ(list->scrollPosition(), 1230.0f - 500.0f);
  EXPECT_FALSE(list->isJumping());

  // A duration of 0 moves at once, with no need to advance time.
  ASSERT_TRUE(list->scrollToShow(0, 0.0f));
  EXPECT_FLOAT_EQ(list->scrollPosition(), 0.0f) << "the first row with the padding before it";
  list->setScrollPosition(list->scrollSize());
  // Row 39 ends at 20 + 39 * 110 + 100 = 4410, and its padding at 4430, exactly where the view
  // ends at position 3930.
  EXPECT_FALSE(list->scrollToShow(39, 0.0f)) << "the last row shows with its padding";

  // A finger on the strip stops a jump where it is.
  list->setScrollPosition(0.0f);
  // The press comes after a third of the jump, and the wait that follows is long enough for the
  // jump to have finished had it gone on.
  ASSERT_TRUE(list->scrollToShow(20, 0.3f));
  engine.advance(0.1);
  const float reached = list->scrollPosition();
  down(screenPoint({0, 0}));
  engine.advance(0.3);
  EXPECT_FLOAT_EQ(list->scrollPosition(), reached);
  EXPECT_FALSE(list->isJumping());
  up(screenPoint({0, 0}));
}

}  // namespace
}  // namespace bloc
