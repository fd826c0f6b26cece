#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/recycling_list.h"
#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

namespace bloc {
namespace {

struct Cell : RowView {
  int shown = -1;
};

struct Rows : Component, RecyclingListSource {
  int count = 100;
  Ref<SceneObject> prototype;
  std::vector<int> asked;

  int numberOfRows(RecyclingList&) override { return count; }
  float rowHeight(RecyclingList&, int) override { return 190.0f; }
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
  EXPECT_EQ(visible(), range(0, 5)) << "rows reaching into the 1000 units plus 100 of margin";
  EXPECT_EQ(list->viewCount(), 6u);
  const auto first = viewObjects();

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
  dragTo(p + glm::vec2(0, 10), p + glm::vec2(0, 410), 8);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 400.0f);
  EXPECT_EQ(visible(), range(1, 7));
  // On the way, a window of 1200 units met up to 8 rows of 190 at once (scrolled 280: rows 0
  // to 7); never more views than that.
  EXPECT_EQ(list->viewCount(), 8u);
}

TEST_F(UiRecyclingList, JumpingAnimatesToTheRowInTheGivenTime) {
  int done = 0;
  list->jumpToRow(20, 0.3f, Ease::linear, [&] { ++done; });
  engine.advance(0.15);
  EXPECT_NEAR(list->scrollPosition(), 1900.0f, 1.0f) << "half way at half time";
  EXPECT_EQ(done, 0);
  engine.advance(0.15);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 3800.0f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(list->isJumping());
  EXPECT_EQ(visible(), range(19, 25));
  engine.advance(0.5);
  EXPECT_EQ(done, 1);

  list->jumpToRow(99, 0.3f);
  engine.advance(0.3);
  EXPECT_FLOAT_EQ(list->scrollPosition(), list->scrollSize()) << "the last rows cannot reach the top";
  EXPECT_FLOAT_EQ(list->scrollSize(), 100 * 190.0f - 1000.0f);
}

TEST_F(UiRecyclingList, ReloadingAsksAgainAndStartsAtTheTop) {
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

}  // namespace
}  // namespace bloc
