// Views and their strings on the object heap: a view that holds a long text costs the heap that
// text too (a window with a 70-character title, a button, an input line, menu and status items,
// ...), and the free figure comes back exactly once the views are gone, subview lists included.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/controls/button.h"
#include "framework/controls/check_boxes.h"
#include "framework/controls/input_line.h"
#include "framework/controls/label.h"
#include "framework/controls/static_text.h"
#include "framework/core/commands.h"
#include "framework/core/group.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/file_input_line.h"
#include "framework/menus/menu.h"
#include "framework/menus/status_line.h"
#include "framework/windows/window.h"
#include "system/program_state.h"
#include "tests/framework/sample_commands.h"

namespace quorlane::testing {
namespace {

class ViewHeapTest : public ::testing::Test {
 protected:
  std::size_t freeBytes() const { return objectHeap().freeBytes(); }

  ProgramState state;
};

// One kind of object that holds a text: how to build it with a text, and the texts it then
// holds (each must lie in the heap).
struct HolderCase {
  const char* name;
  int copies;  // how many copies of the text the object keeps
  std::function<Object*(std::string_view text)> build;
  std::function<std::vector<std::string_view>(Object*)> held;
};

std::vector<HolderCase> holderCases() {
  return {
      {"window title", 1,
       [](std::string_view t) {
         return new Window({0, 0, 80, 10}, t, 1);
       },
       [](Object* o) { return std::vector<std::string_view>{static_cast<Window*>(o)->title}; }},
      {"dialog title", 1,
       [](std::string_view t) {
         return new Dialog({0, 0, 80, 10}, t);
       },
       [](Object* o) { return std::vector<std::string_view>{static_cast<Dialog*>(o)->title}; }},
      {"static text", 1,
       [](std::string_view t) {
         return new StaticText({0, 0, 40, 3}, t);
       },
       [](Object* o) { return std::vector<std::string_view>{static_cast<StaticText*>(o)->text}; }},
      {"label", 1,
       [](std::string_view t) {
         return new Label({0, 0, 40, 1}, t, nullptr);
       },
       [](Object* o) { return std::vector<std::string_view>{static_cast<Label*>(o)->text}; }},
      {"button title", 1,
       [](std::string_view t) {
         return new Button({0, 0, 80, 2}, t, CmdOk, ButtonNormal);
       },
       [](Object* o) { return std::vector<std::string_view>{static_cast<Button*>(o)->title}; }},
      {"input-line data", 1,
       [](std::string_view t) {
         auto* line = new InputLine({0, 0, 20, 1}, 100);
         line->setText(t);
         return line;
       },
       [](Object* o) { return std::vector<std::string_view>{static_cast<InputLine*>(o)->data}; }},
      {"file input line: the text, what it showed and the bytes behind it", 3,
       [](std::string_view t) {
         auto* line = new FileInputLine({0, 0, 20, 1});
         line->setSystemText(t);
         return line;
       },
       [](Object* o) { return std::vector<std::string_view>{static_cast<InputLine*>(o)->data}; }},
      {"cluster texts", 2,
       [](std::string_view t) {
         return new CheckBoxes({0, 0, 80, 2}, {t, t});
       },
       [](Object* o) {
         const auto& strings = static_cast<CheckBoxes*>(o)->strings;
         return std::vector<std::string_view>{strings[0], strings[1]};
       }},
      {"menu item title and key label", 2,
       [](std::string_view t) { return new MenuItem(t, CmdCopy, 0, t); },
       [](Object* o) {
         const auto* item = static_cast<MenuItem*>(o);
         return std::vector<std::string_view>{item->title, item->keyLabel};
       }},
      {"status item", 1, [](std::string_view t) { return new StatusItem(t, 0, CmdCopy); },
       [](Object* o) { return std::vector<std::string_view>{static_cast<StatusItem*>(o)->text}; }},
  };
}

TEST_F(ViewHeapTest, AViewThatHoldsATextCostsTheHeapTheTextToo) {
  const std::string text(70, 't');
  for (const HolderCase& c : holderCases()) {
    SCOPED_TRACE(c.name);
    const std::size_t before = freeBytes();
    Object* bare = c.build("");
    ASSERT_NE(bare, nullptr);
    const std::size_t bareCost = before - freeBytes();
    delete bare;
    ASSERT_EQ(freeBytes(), before);

    Object* holder = c.build(text);
    ASSERT_NE(holder, nullptr);
    const std::size_t cost = before - freeBytes();
    // Each copy takes at least the text and its terminating byte, beside the object itself.
    EXPECT_GE(cost, bareCost + static_cast<std::size_t>(c.copies) * (text.size() + 1));
    for (const std::string_view held : c.held(holder)) {
      EXPECT_EQ(held, text);
      EXPECT_TRUE(objectHeap().owns(held.data()));
    }
    delete holder;
    EXPECT_EQ(freeBytes(), before);
  }
}

TEST_F(ViewHeapTest, TheFigureComesBackWhenADialogOfControlsAndTheirTextsIsGone) {
  const std::size_t before = freeBytes();
  auto* dialog = new Dialog({0, 0, 60, 20}, "A dialog whose title is longer than a short string");
  auto* line = new InputLine({3, 3, 40, 4}, 200);
  dialog->insert(line);
  dialog->insert(new Label({2, 2, 30, 3}, "~T~ext to find in the files of the tree", line));
  dialog->insert(new CheckBoxes({3, 5, 50, 7}, {"~C~ase sensitive, and then some more words",
                                                "~W~hole words only, and more words too"}));
  dialog->insert(
      new Button({3, 9, 40, 11}, "A button whose title is long enough", CmdOk, ButtonDefault));
  dialog->insert(new StaticText({3, 12, 50, 14}, std::string(120, 's')));
  line->setText(std::string(150, 'x'));
  EXPECT_LT(freeBytes(), before);
  delete dialog;
  EXPECT_EQ(freeBytes(), before);
}

TEST_F(ViewHeapTest, AGroupListCostsTheHeapAndGivesItBackAsViewsLeave) {
  auto* group = new Group({0, 0, 40, 10});
  const std::size_t empty = freeBytes();
  std::vector<View*> views;
  std::vector<std::size_t> figures;  // the figure with 0, 1, 2, ... views inserted
  for (int i = 0; i < 12; ++i) {
    figures.push_back(freeBytes());
    views.push_back(new View({i, 0, i + 1, 1}));
    group->insert(views.back());
  }
  EXPECT_TRUE(objectHeap().owns(static_cast<const void*>(group->subviews().data())));
  // A view taken out and put back, or moved to the front, leaves the figure as it was.
  const std::size_t full = freeBytes();
  group->remove(views[3]);
  group->insert(views[3]);
  views[7]->makeFirst();
  EXPECT_EQ(freeBytes(), full);
  // Each view that goes gives back its object and its place in the list.
  while (!views.empty()) {
    group->destroy(views.back());
    views.pop_back();
    EXPECT_EQ(freeBytes(), figures[views.size()]) << views.size() << " views left";
  }
  EXPECT_EQ(freeBytes(), empty);
  delete group;
}

}  // namespace
}  // namespace quorlane::testing
