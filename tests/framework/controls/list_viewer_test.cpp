// List viewers and list boxes: columns with dividers, the focus colour, keys and mouse, the
// scroll bar following the focus both ways, and searching the items by typing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/list_box.h"
#include "framework/controls/scroll_bar.h"
#include "framework/core/commands.h"
#include "framework/dialogs/dialog.h"
#include "framework/windows/desktop.h"
#include "system/cp866.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/golden_screen.h"

namespace quorlane::testing {
namespace {

class ListViewerTest : public FrameworkFixture {
 protected:
  void SetUp() override {
    dialog = new Dialog({0, 0, 30, 10}, "list");
    bar = new ScrollBar({22, 2, 23, 5});
    dialog->insert(bar);
    list = new ListBox({2, 2, 22, 5}, 2, bar);  // 2 columns of 10, 3 rows: 6 items shown
    dialog->insert(list);
    std::vector<std::string> items;
    for (int i = 0; i < 10; ++i) items.push_back("item" + std::to_string(i));
    list->newList(items);
    app.desktop->insert(dialog);
    app.flushScreen();
  }
  Point at(Point local) const { return list->makeGlobal(local); }

  Dialog* dialog = nullptr;
  ScrollBar* bar = nullptr;
  ListBox* list = nullptr;
};

TEST_F(ListViewerTest, DrawsColumnsWithDividersAndTheFocusedItem) {
  // F the focused item, in the active dialog; N a normal one; D a divider.
  const Point p = at({0, 0});
  EXPECT_TRUE(screenShows(terminal.shown(), p.x, p.y,
                          {{" item0   │ item3   │", " F       D"},
                           {" item1   │ item4   │", " N"},
                           {" item2   │ item5   │"}},
                          {{'F', 0x2F}, {'N', 0x30}, {'D', 0x31}}));
}

TEST_F(ListViewerTest, KeysMoveTheFocusAndScrollTheColumns) {
  struct Case {
    std::vector<std::uint16_t> keys;
    int focused;
    int top;
  };
  const std::vector<Case> cases = {
      {{kKeyDown}, 1, 0},
      {{kKeyRight}, 3, 0},
      {{kKeyRight, kKeyRight}, 6, 3},  // past the last column: one column scrolls in
      {{kKeyRight, kKeyLeft}, 0, 0},
      {{kKeyEnd}, 5, 0},
      {{kKeyPgDn}, 6, 3},
      {{kKeyPgDn, kKeyHome}, 3, 3},  // the first item shown
      {{kKeyPgDn, kKeyPgUp}, 0, 0},
      {{kKeyCtrlPgDn}, 9, 6},
      {{kKeyCtrlPgDn, kKeyCtrlPgUp}, 0, 0},
      {{kKeyUp}, 0, 0},  // stays at the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    list->focusItemNum(0);
    list->topItem = 0;
    for (auto k : c.keys) key(k);
    EXPECT_EQ(list->focused, c.focused);
    EXPECT_EQ(list->topItem, c.top);
    EXPECT_EQ(bar->value, c.focused);  // the bar follows the focus
  }
}

TEST_F(ListViewerTest, ScrollBarAndMouseMoveTheFocus) {
  bar->setValue(7);
  EXPECT_EQ(list->focused, 7);
  EXPECT_EQ(list->topItem, 3);
  app.flushScreen();
  const Point p = at({12, 1});  // second column, second row: item 7's neighbour above is 6
  click(p.x, p.y);
  EXPECT_EQ(list->focused, 7);
  const Point q = at({2, 2});
  click(q.x, q.y);
  EXPECT_EQ(list->focused, 5);
  std::uint16_t record = 0;
  list->getData(&record);
  EXPECT_EQ(record, 5);
}

TEST_F(ListViewerTest, MouseAtTheEdgesAndEndsOfTheList) {
  // A list of 21 columns: two columns of 10 and one spare cell on the right that shows nothing.
  auto* odd = new ListBox({2, 6, 23, 9}, 2, nullptr);
  dialog->insert(odd);
  std::vector<std::string> items;
  for (int i = 0; i < 10; ++i) items.push_back("odd" + std::to_string(i));
  odd->newList(items);
  app.flushScreen();
  struct Case {
    const char* name;
    int startFocus;
    Point press;              // in the list's own coordinates
    std::vector<Point> path;  // dragged through, then released at the last point
    int focused;
    int top;
  };
  const std::vector<Case> cases = {
      {"SpareCellBesideTheLastColumn", 0, {20, 1}, {}, 0, 0},
      {"SecondColumn", 0, {12, 1}, {}, 4, 0},
      {"DragBelowTheBottomScrollsToTheLast",
       0,
       {1, 0},
       {{1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}},
       9,
       6},
      {"DragAboveTheTopStopsAtTheFirst",
       9,
       {1, 0},
       {{1, -1}, {1, -1}, {1, -1}, {1, -1}, {1, -1}},
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    odd->topItem = 0;
    odd->focusItemNum(c.startFocus);
    const int top = odd->topItem;
    std::vector<Point> path;
    for (Point p : c.path) path.push_back(odd->makeGlobal(p));
    if (path.empty()) {
      const Point p = odd->makeGlobal(c.press);
      click(p.x, p.y);
    } else {
      drag(odd->makeGlobal(c.press), path);
    }
    EXPECT_EQ(odd->focused, c.focused);
    EXPECT_EQ(odd->topItem, c.path.empty() && c.focused == c.startFocus ? top : c.top);
  }
}

// The wheel scrolls the view by three lines, a list in columns by one column. The focus stays
// on its item while that is in view, else it goes to the nearest place in view (the same row in
// columns); the list's bar follows the focus, as always.
TEST_F(ListViewerTest, TheWheelScrollsTheViewAndTheFocusStaysWhileInView) {
  auto* bar1 = new ScrollBar({27, 2, 28, 6});
  dialog->insert(bar1);
  auto* single = new ListBox({23, 2, 27, 6}, 1, bar1);  // one column of 4 rows, 12 items
  dialog->insert(single);
  std::vector<std::string> items;
  for (int i = 0; i < 12; ++i) items.push_back(std::to_string(i));
  single->newList(items);
  list->select();  // the one-column list has no focus: the wheel does not give it one
  app.flushScreen();
  struct Case {
    const char* name;
    ListBox* box;
    int top, focused;        // before
    std::vector<int> steps;  // -1 up, +1 down
    int topAfter, focusedAfter;
  };
  const std::vector<Case> cases = {
      {"down: the focus stays in view", single, 0, 3, {1}, 3, 3},
      {"down: the focus above the view comes to its top", single, 0, 1, {1}, 3, 3},
      {"down to the end and no further", single, 0, 0, {1, 1, 1, 1}, 8, 8},
      {"up at the start", single, 0, 2, {-1}, 0, 2},
      {"up: the focus below the view comes to its bottom", single, 8, 11, {-1}, 5, 8},
      {"down and up again", single, 0, 1, {1, -1}, 0, 3},
      // Two columns of three rows, ten items: columns start at 0, 3, 6 and 9.
      {"columns: one column down", list, 0, 4, {1}, 3, 4},
      {"columns: the focus keeps its row", list, 0, 1, {1}, 3, 4},
      {"columns: to the last column and no further", list, 0, 2, {1, 1, 1}, 6, 8},
      {"columns: up", list, 6, 9, {-1}, 3, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListBox* l = c.box;
    l->topItem = c.top;
    l->focusItemNum(c.focused);
    ASSERT_EQ(l->topItem, c.top);
    const Point over = l->makeGlobal({1, 1});
    for (const int step : c.steps) terminal.pushWheel(over.x, over.y, step);
    drain();
    EXPECT_EQ(l->topItem, c.topAfter);
    EXPECT_EQ(l->focused, c.focusedAfter);
    EXPECT_EQ(l->vScrollBar->value, c.focusedAfter);
    EXPECT_EQ(dialog->current, list);
    // The view shows its new top item first.
    const Point first = l->makeGlobal({1, 0});
    const std::string top = l->getText(c.topAfter, 2);
    EXPECT_EQ(text(first.x, first.y, static_cast<int>(top.size())), top);
  }
}

TEST_F(ListViewerTest, DoubleClickOrSpaceSelectsTheItem) {
  struct Catcher : View {
    Catcher() : View({0, 0, 0, 0}) { eventMask |= EvBroadcast; }
    void handleEvent(Event& e) override {
      if (e.what == EvBroadcast && e.message.command == CmdListItemSelected) ++count, e.clear();
    }
    int count = 0;
  };
  auto* catcher = new Catcher;
  dialog->insert(catcher);
  const Point p = at({2, 1});
  click(p.x, p.y);
  EXPECT_EQ(catcher->count, 0);  // one click only focuses
  click(p.x, p.y);               // a second one at once is a double click
  EXPECT_EQ(catcher->count, 1);
  EXPECT_EQ(list->focused, 1);
  key(' ');
  EXPECT_EQ(catcher->count, 2);
}

TEST_F(ListViewerTest, TypedCharactersSearchTheItemsWhenAsked) {
  auto* names = new ListBox({2, 5, 22, 9}, 1, nullptr);
  dialog->insert(names);
  names->newList({"alpha", "Beta", "my file", "my list", std::string("Ёж"_cp866),
                  std::string("юла"_cp866), std::string("Яма"_cp866)});
  struct Case {
    const char* name;
    bool search;                      // the list searches by typing
    std::vector<std::uint16_t> keys;  // from the first item
    int focused;
  };
  const std::vector<Case> cases = {
      {"Off", false, {'b'}, 0},
      {"LatinFolded", true, {'b'}, 1},
      {"SpaceInsideARunningSearch", true, {'m', 'y', ' ', 'l'}, 3},
      {"CyrillicLowerFindsUpperYo", true, {0xF1}, 4},       // "ё"
      {"CyrillicUpperFindsLower", true, {0x9E}, 5},         // "Ю"
      {"CyrillicLowerFindsUpper", true, {0xEF}, 6},         // "я"
      {"MouseEndsTheSearch", true, {'m', 0xFFFF, 'y'}, 0},  // 0xFFFF: a click on "alpha"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    names->searchByTyping = c.search;
    names->select();
    names->focusItemNum(0);
    for (auto k : c.keys) {
      if (k == 0xFFFF) {
        const Point p = names->makeGlobal({2, 0});
        click(p.x, p.y);
      } else {
        key(k);
      }
    }
    EXPECT_EQ(names->focused, c.focused);
  }
}

}  // namespace
}  // namespace quorlane::testing
