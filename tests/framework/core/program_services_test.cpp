// Views without an application: what they need of the program (the display's kind, the loss of
// the terminal, the report of a lack of memory, the group to run a box in) they reach through
// their owners or are given, so a plain root group that scripts the events stands in for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/controls/button.h"
#include "framework/controls/history_button.h"
#include "framework/controls/input_line.h"
#include "framework/core/commands.h"
#include "framework/core/group.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/message_box.h"
#include "framework/dialogs/run_dialog.h"
#include "framework/menus/menu.h"
#include "framework/menus/menu_bar.h"
#include "framework/windows/standard_palettes.h"
#include "framework/windows/window.h"
#include "system/cp866.h"
#include "system/program_state.h"
#include "terminal/key_codes.h"

namespace quorlane::testing {
namespace {

// Stands in for the program: draws into a screen of its own, hands out the scripted events (and
// Esc once they are used up, so that a loop left waiting fails the test instead of hanging),
// keeps each screen it showed, and answers what views ask of the program.
class ScriptedRoot : public Group {
 public:
  static constexpr int kSpareEscapes = 20;

  explicit ScriptedRoot(PaletteKind display = PaletteKind::Color)
      : Group({0, 0, 80, 25}), kind(display), screen(80, 25) {
    state |= StateFocused | StateSelected | StateActive;
    updateExposed();
  }

  void getEvent(Event& event) override {
    ++handedOut;
    screens.push_back(shownText());
    if (put) {
      event = *put;
      put.reset();
    } else if (!script.empty()) {
      event = script.front();
      script.pop_front();
    } else if (lost && escapes == 0) {
      event.clear();
      // A loop that keeps asking once the terminal is gone gets Esc, and fails the test.
      if (handedOut > kSpareEscapes) escapes = 1;
    } else {
      EXPECT_LT(++escapes, kSpareEscapes) << "a loop waits for events that never come";
      event = Event::key(kKeyEsc);
    }
  }
  void putEvent(const Event& event) override { put = event; }
  bool terminalLost() const override { return lost; }
  PaletteKind paletteKind() const override { return kind; }
  void reportOutOfMemory() override { ++reports; }
  Palette getPalette() const override { return applicationPalette(kind); }

  std::string shownText() const {
    std::string text;
    for (int y = 0; y < screen.height(); ++y) text += screen.rowText(y) + "\n";
    return text;
  }
  bool sawText(std::string_view text) const {
    for (const auto& shown : screens)
      if (shown.find(text) != std::string::npos) return true;
    return false;
  }

  PaletteKind kind;                  // the display the program draws for
  bool lost = false;                 // the terminal is gone
  int reports = 0;                   // lacks of memory reported
  int handedOut = 0;                 // events asked for
  int escapes = 0;                   // Esc keys given once the script ran out
  std::deque<Event> script;          // the events to hand out, in order
  std::optional<Event> put;          // a put-back event
  std::vector<std::string> screens;  // the screen at each event asked for
  mutable ScreenBuffer screen;

 protected:
  ScreenBuffer* rootScreen() const override { return &screen; }
};

// Fills the heap to just below its reserve; gives the room back when it goes.
class HeapFiller {
 public:
  HeapFiller() {
    for (std::size_t chunk = 4096; chunk >= 16; chunk /= 2)
      while (!objectHeap().lowMemory())
        if (void* block = objectHeap().allocate(chunk)) blocks_.push_back(block);
  }
  ~HeapFiller() {
    for (void* block : blocks_) objectHeap().release(block);
  }
  HeapFiller(const HeapFiller&) = delete;
  HeapFiller& operator=(const HeapFiller&) = delete;

 private:
  std::vector<void*> blocks_;
};

class ProgramServicesTest : public ::testing::Test {
 protected:
  ProgramState state;
};

TEST_F(ProgramServicesTest, AMessageBoxRunsInTheGroupItIsGiven) {
  ScriptedRoot root;
  root.script = {Event::key('n')};
  EXPECT_EQ(messageBox(root, "Save %s?"_cp866, {std::string_view("a.txt")},
                       MessageConfirmation | MessageYesButton | MessageNoButton),
            CmdNo);
  EXPECT_TRUE(root.sawText(std::string("Подпись"_cp866)));
  EXPECT_TRUE(root.sawText("Save a.txt?"));
  // Centred in the group: the 40 by 9 box's top-left corner at (20, 8).
  ASSERT_FALSE(root.screens.empty());
  EXPECT_EQ(root.screens.front().substr(8 * 81 + 20, 1), "╔"_cp866);
  EXPECT_EQ(root.subviews().size(), 0u);  // the box is gone
}

TEST_F(ProgramServicesTest, RunDialogRefusesForLackOfMemoryAndTellsTheProgramThroughTheOwners) {
  ScriptedRoot root;
  auto* desktop = new Group({0, 1, 80, 24});
  root.insert(desktop);
  const auto dialogWithOk = [] {
    auto dialog = std::make_unique<Dialog>(Rect{10, 5, 50, 15}, "d");
    dialog->insert(new Button({15, 6, 25, 8}, "O~K~", CmdOk, ButtonDefault));
    return dialog;
  };
  {
    HeapFiller filler;
    root.script = {Event::key(kKeyEnter)};  // would accept the dialog, were it shown
    EXPECT_EQ(runDialog(*desktop, dialogWithOk(), nullptr), CmdCancel);
    EXPECT_EQ(root.reports, 1);
  }
  EXPECT_EQ(runDialog(*desktop, dialogWithOk(), nullptr), CmdOk);
  EXPECT_EQ(root.reports, 1);
  EXPECT_EQ(desktop->subviews().size(), 0u);
}

TEST_F(ProgramServicesTest, AFocusedButtonIsMarkedOnlyOnAMonochromeDisplay) {
  for (const PaletteKind kind :
       {PaletteKind::Color, PaletteKind::BlackWhite, PaletteKind::Monochrome}) {
    SCOPED_TRACE(static_cast<int>(kind));
    ScriptedRoot root(kind);
    auto* dialog = new Dialog({10, 5, 50, 15}, "d");
    auto* button = new Button({5, 3, 15, 5}, "O~K~", CmdOk, ButtonDefault);
    dialog->insert(button);
    root.insert(dialog);
    button->select();
    const Point face = button->makeGlobal({0, 0});
    const bool marked = kind == PaletteKind::Monochrome;
    EXPECT_EQ(root.screen.at(face.x, face.y).ch == 0x10, marked);
    EXPECT_EQ(root.screen.at(face.x + 8, face.y).ch == 0x11, marked);
  }
}

TEST_F(ProgramServicesTest, AHistoryWindowRefusedForLackOfMemoryIsReportedThroughTheOwners) {
  ScriptedRoot root;
  auto* dialog = new Dialog({10, 5, 60, 15}, "d");
  auto* line = new InputLine({3, 2, 30, 3}, 80);
  dialog->insert(line);
  dialog->insert(new HistoryButton({30, 2, 33, 3}, line, 7));
  root.insert(dialog);
  line->select();
  HeapFiller filler;
  Event down = Event::key(kKeyDown);
  root.handleEvent(down);
  EXPECT_EQ(down.what, EvNothing);
  EXPECT_EQ(root.reports, 1);
  EXPECT_EQ(dialog->subviews().size(), 3u);  // frame, line and button: no window came up
}

TEST_F(ProgramServicesTest, LoopsOfAViewsOwnEndOnceTheProgramSaysTheTerminalIsGone) {
  ScriptedRoot root;
  auto* bar = new MenuBar(
      {0, 0, 80, 1}, new Menu({new MenuItem("~F~ile", new Menu({new MenuItem("~N~ew", 30, 0)}))}));
  root.insert(bar);
  auto* window = new Window({10, 5, 40, 15}, "w", 0);
  root.insert(window);
  root.lost = true;

  Event open = Event::command(CmdOpenMenu);
  root.handleEvent(open);  // the menu's loop ends at the first event it asks for
  EXPECT_EQ(root.handedOut, 1);
  EXPECT_EQ(bar->current, nullptr);

  Event move = Event::command(CmdSizeMove);
  window->dragWindow(move, DragMove);  // the move by keys ends where it is
  EXPECT_EQ(root.handedOut, 2);
  EXPECT_EQ(window->origin, (Point{10, 5}));
  EXPECT_FALSE(window->getState(StateDragging));
}

}  // namespace
}  // namespace quorlane::testing
