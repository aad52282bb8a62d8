// The editor window on the desktop: its layout kept through moves, zooms and resizes, the bars
// and indicator shown only while it is active, the title rule and its change after save as,
// the clipboard's window hidden instead of closed, the smallest size, and its frame as drawn.
#include "editor/editor_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/editor_commands.h"
#include "editor/position_indicator.h"
#include "framework/controls/scroll_bar.h"
#include "framework/windows/frame.h"
#include "system/cp866.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/scripted_dialogs.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/golden_screen.h"
#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

constexpr std::string_view kNewFileTitle = "SysOp pедактиpyет новый файл:"_cp866;
constexpr std::string_view kBannerStart = "Quorlane v1.5.1 Velmar "_cp866;

// What the windows need beside the application, whose state holds their text blocks.
struct WindowSupport {
  EditorGlobals& globals = editorGlobals();  // the editors' part of the harness's state
  BufferAllocator& allocator = bufferAllocator();
  ScratchDirectory dir;
  ScriptedDialogs dialogs;
};

// The harness comes first: its application's state is the one the editors and the dialogs use.
class EditorWindowTest : public ::testing::Test, public FrameworkHarness, protected WindowSupport {
 protected:
  // A window at desktop coordinates `r` on the file `name` (none when empty), on the desktop.
  EditorWindow* open(const Rect& r, const std::string& name = "") {
    auto* w = new EditorWindow(r, name, 0, allocator);
    app.desktop->insert(w);
    app.flushScreen();
    return w;
  }
  bool onDesktop(const EditorWindow* w) const { return app.desktop->indexOf(w) >= 0; }
};

// The places of the window's parts for its present size.
::testing::AssertionResult laidOut(const EditorWindow& w) {
  const int width = w.size.x;
  const int height = w.size.y;
  const FileEditorView& e = *w.editor;
  const struct {
    const char* part;
    Rect shown, wanted;
  } parts[] = {
      {"horizontal bar", e.hScrollBar->getBounds(), Rect(18, height - 1, width - 2, height)},
      {"vertical bar", e.vScrollBar->getBounds(), Rect(width - 1, 1, width, height - 1)},
      {"indicator", e.indicator->getBounds(), Rect(2, height - 1, 16, height)},
      {"editor", e.getBounds(), Rect(1, 1, width - 1, height - 1)},
  };
  for (const auto& p : parts) {
    if (p.shown != p.wanted)
      return ::testing::AssertionFailure()
             << p.part << " at (" << p.shown.a.x << "," << p.shown.a.y << ")-(" << p.shown.b.x
             << "," << p.shown.b.y << ") in a " << width << "x" << height << " window";
  }
  return ::testing::AssertionSuccess();
}

TEST_F(EditorWindowTest, ThePartsKeepTheirPlacesInTheFrame) {
  EditorWindow* w = open(Rect(5, 2, 65, 20));
  ASSERT_TRUE(laidOut(*w));
  const FileEditorView& e = *w->editor;
  EXPECT_EQ(std::vector<View*>(w->subviews().begin(), w->subviews().end()),
            (std::vector<View*>{w->editor, e.indicator, e.vScrollBar, e.hScrollBar,
                                static_cast<View*>(w->frame)}));
  EXPECT_NE(w->options & OptionTileable, 0);
  EXPECT_EQ(w->number, 0);

  const struct {
    const char* label;
    std::function<void()> act;
    Point size;  // the window's size afterwards
  } actions[] = {
      {"moved", [&] { w->moveTo(12, 4); }, {60, 18}},
      {"zoomed", [&] { w->zoom(); }, {80, 23}},
      {"unzoomed", [&] { w->zoom(); }, {60, 18}},
      {"resized", [&] { w->growTo(30, 9); }, {30, 9}},
      // The corner is at screen (40, 13) to (41, 13) now.
      {"resized by the corner",
       [&] {
         drag({41, 13}, {{70, 20}});
       },
       {59, 16}},
      {"made smallest", [&] { w->growTo(1, 1); }, {23, 6}},
      {"moved and resized at once", [&] { w->locate(Rect(0, 0, 80, 23)); }, {80, 23}},
  };
  for (const auto& a : actions) {
    a.act();
    EXPECT_EQ(w->size, a.size) << a.label;
    EXPECT_TRUE(laidOut(*w)) << a.label;
  }
}

TEST_F(EditorWindowTest, TheBarsAndIndicatorShowOnlyWhileTheWindowIsActive) {
  EditorWindow* first = open(Rect(0, 0, 40, 10));
  const auto shown = [](const EditorWindow* w) {
    const FileEditorView& e = *w->editor;
    return std::vector<bool>{e.hScrollBar->getState(StateVisible),
                             e.vScrollBar->getState(StateVisible),
                             e.indicator->getState(StateVisible)};
  };
  const std::vector<bool> all(3, true), none(3, false);
  EXPECT_EQ(shown(first), all);
  EditorWindow* second = open(Rect(40, 10, 80, 20));
  EXPECT_EQ(shown(first), none);
  EXPECT_EQ(shown(second), all);
  // One made but never inserted is hidden too.
  EditorWindow spare(Rect(0, 0, 30, 8), "", 0, allocator);
  EXPECT_EQ(shown(&spare), none);
}

TEST_F(EditorWindowTest, AWindowWhoseFileCannotBeReadIsNotValid) {
  ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0700), 0);
  EditorWindow refused(Rect(0, 0, 40, 10), dir / "sub", 0, allocator);
  EXPECT_FALSE(refused.valid(CmdValidityCheck));
  EditorWindow fresh(Rect(0, 0, 40, 10), dir / "new", 0, allocator);
  EXPECT_TRUE(fresh.valid(CmdValidityCheck));
  EXPECT_EQ(dialogs.calls, (std::vector<DialogCall>{{DlgReadError, dir / "sub"}}));
}

TEST_F(EditorWindowTest, TheTitleTellsTheClipboardANamedFileAndANewText) {
  writeFile(dir / "letter.txt", "text");
  EditorWindow* named = open(Rect(0, 0, 80, 23), dir / "letter.txt");
  EditorWindow* fresh = open(Rect(0, 0, 80, 23));
  EditorWindow* clipboard = open(Rect(0, 0, 80, 23));
  globals.clipboardEditor = clipboard->editor;

  const std::string banner = named->windowTitle(70);
  EXPECT_TRUE(banner.starts_with(kBannerStart)) << banner;
  EXPECT_GT(banner.size(), kBannerStart.size());
  EXPECT_EQ(banner.find("letter"), std::string::npos);
  EXPECT_EQ(fresh->windowTitle(70), kNewFileTitle);
  EXPECT_EQ(clipboard->windowTitle(70), "Клипбоард"_cp866);
  // The clipboard keeps its title even while a save names it for a moment.
  clipboard->editor->fileName = dir / "clip";
  EXPECT_EQ(clipboard->windowTitle(70), "Клипбоард"_cp866);
}

TEST_F(EditorWindowTest, SaveAsPutsTheBannerInTheFrameWhetherOrNotItSaves) {
  for (const std::string& name : {dir / "saved", dir / "gone/saved"}) {
    EditorWindow* w = open(Rect(0, 0, 80, 23));
    EXPECT_NE(row(1).find(kNewFileTitle), std::string::npos) << name;
    dialogs.answers = {{CmdFileAccept, name}};
    w->editor->saveAs();
    app.flushScreen();
    EXPECT_EQ(row(1).find(kNewFileTitle), std::string::npos) << name;
    EXPECT_NE(row(1).find(kBannerStart), std::string::npos) << name;
    EXPECT_EQ(std::string(w->editor->fileName), name);
  }
  EXPECT_EQ(dialogs.kinds(), (std::vector<std::uint16_t>{DlgSaveAs, DlgSaveAs, DlgCreateError}));
}

TEST_F(EditorWindowTest, TheTitleBroadcastRedrawsTheFrameAndIsTaken) {
  EditorWindow* w = open(Rect(0, 0, 80, 23));
  w->editor->fileName = dir / "named";  // as a save would leave it, without telling the window
  app.flushScreen();
  EXPECT_NE(row(1).find(kNewFileTitle), std::string::npos);
  Event event = Event::broadcast(CmdUpdateTitle);
  w->handleEvent(event);
  app.flushScreen();
  EXPECT_EQ(event.what, EvNothing);
  EXPECT_NE(row(1).find(kBannerStart), std::string::npos);
}

TEST_F(EditorWindowTest, ClosingTheClipboardHidesItWithItsText) {
  EditorWindow* w = open(Rect(0, 0, 80, 23));
  globals.clipboardEditor = w->editor;
  w->editor->undoEnabled = false;
  w->editor->insertText("kept", 4, false);
  command(CmdClose);
  ASSERT_TRUE(onDesktop(w));
  EXPECT_FALSE(w->getState(StateVisible));
  EXPECT_EQ(textOf(*w->editor), "kept");

  // Shown again, and closed by its close icon this time.
  w->select();
  w->show();
  app.flushScreen();
  EXPECT_TRUE(w->getState(StateVisible | StateActive));
  EXPECT_EQ(textOf(*w->editor), "kept");
  click(3, 1);
  ASSERT_TRUE(onDesktop(w));
  EXPECT_FALSE(w->getState(StateVisible));
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(EditorWindowTest, ClosingAChangedFileAsksAndObeys) {
  writeFile(dir / "t", "old");
  EditorWindow* w = open(Rect(0, 0, 80, 23), dir / "t");
  w->editor->insertText("new ", 4, false);
  dialogs.answers = {{CmdCancel, ""}};
  command(CmdClose);
  ASSERT_TRUE(onDesktop(w));
  EXPECT_TRUE(w->getState(StateVisible));
  dialogs.answers = {{CmdYes, ""}};
  command(CmdClose);
  EXPECT_FALSE(onDesktop(w));
  EXPECT_EQ(readFile(dir / "t"), "new old");
  EXPECT_EQ(dialogs.calls, (std::vector<DialogCall>{{DlgAskSaveModified, dir / "t"},
                                                    {DlgAskSaveModified, dir / "t"}}));
}

TEST_F(EditorWindowTest, NoWindowIsNarrowerThan23OrLowerThan6) {
  EditorWindow* w = open(Rect(0, 0, 40, 12));
  Point min, max;
  w->sizeLimits(min, max);
  EXPECT_EQ(min, (Point{23, 6}));
  EXPECT_EQ(max, app.desktop->size);
  const struct {
    Point asked, taken;
  } cases[] = {{{23, 6}, {23, 6}},
               {{22, 6}, {23, 6}},
               {{23, 5}, {23, 6}},
               {{1, 1}, {23, 6}},
               {{24, 7}, {24, 7}}};
  for (const auto& c : cases) {
    w->growTo(c.asked.x, c.asked.y);
    EXPECT_EQ(w->size, c.taken) << c.asked.x << "x" << c.asked.y;
  }
  // Dragging the corner past the left edge stops at the smallest size too.
  w->growTo(40, 12);
  drag({39, 12}, {{0, 2}});
  EXPECT_EQ(w->size, (Point{23, 6}));
}

const ColourKey kFrameColours = {
    {'F', 0x1F},  // the active frame and its title
    {'I', 0x1A},  // the frame's icons
    {'S', 0x31},  // the scroll bars
    {'P', 0x17},  // the passive frame and its title
};

TEST_F(EditorWindowTest, ANewWindowsFrameWithItsTitleIconsBarsAndIndicator) {
  open(Rect(0, 0, 40, 8));
  // The interior is the editor's; only the frame's cells are looked at.
  const std::string interior(38, ' ');
  const std::string top = "FFFIF" + std::string(30, 'F') + "FIFFF";
  const std::string side = "F" + interior + "S";
  const std::string bottom = std::string(18, 'F') + std::string(20, 'S') + "II";
  std::vector<std::string> sides;
  for (const char* bar : {"▲", "■", "▒", "▒", "▒", "▼"}) sides.push_back("║" + interior + bar);
  std::vector<GoldenRow> active = {{"╔═[■]SysOp pедактиpyет новый файл: [↑]═╗", top}};
  for (const std::string& text : sides) active.push_back({text, side});
  active.push_back({"╚══════ 1:1 ══════◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►─┘", bottom});
  EXPECT_TRUE(screenShows(terminal.shown(), 0, 1, active, kFrameColours));

  // Behind another window the frame goes passive, and the bars and the indicator go.
  open(Rect(45, 10, 75, 18));
  const std::string passiveLine(40, 'P');
  const std::string passiveText = "│" + interior + "│";
  const std::string passiveSide = "P" + interior + "P";
  std::vector<GoldenRow> passive = {{"┌─── SysOp pедактиpyет новый файл: ────┐", passiveLine}};
  for (int r = 0; r < 6; ++r) passive.push_back({passiveText, passiveSide});
  passive.push_back({"└──────────────────────────────────────┘", passiveLine});
  EXPECT_TRUE(screenShows(terminal.shown(), 0, 1, passive, kFrameColours));
}

// The modified mark comes with the first change and goes with a successful save.
TEST_F(EditorWindowTest, TheModifiedMarkGoesAfterASave) {
  writeFile(dir / "t.txt", "old");
  EditorWindow* w = open(Rect(0, 0, 40, 8), dir / "t.txt");
  const auto indicatorShows = [&](std::string_view row) {
    app.flushScreen();
    return screenShows(terminal.shown(), 2, 8, {{row}});
  };
  EXPECT_TRUE(indicatorShows("═════ 1:1 ════"));
  terminal.pushKey('x');
  drain();
  EXPECT_TRUE(indicatorShows("☼════ 1:2 ════"));
  Event save = Event::command(CmdSave);
  w->editor->handleEvent(save);
  EXPECT_TRUE(indicatorShows("═════ 1:2 ════"));
  EXPECT_EQ(readFile(dir / "t.txt"), "xold");
}

}  // namespace
}  // namespace quorlane::testing
