// What the command line opens when it holds more than the program can take, or the same file
// more than once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_commands.h"
#include "tests/scenario/scenario_harness.h"
#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

// More names than windows fit in the object heap: the windows open until one is refused, the
// memory message shows once, and the names after it are neither opened nor made into files.
// Every key given before the start that the message does not take reaches the front window.
TEST(ProgramArguments, AFewHundredNamesOpenWhatFitsWithOneMessage) {
  ScratchDirectory dir;
  constexpr int kNames = 300;
  std::vector<std::string> names;
  for (int i = 0; i < kNames; ++i) names.push_back(dir / ("n" + std::to_string(i) + ".txt"));
  TestClock clock;
  StartingTerminal terminal(80, 25, {}, PaletteKind::Color);
  for (int i = 0; i < kNames; ++i) terminal.pushKey(kKeyEnter);
  ScenarioApp app(terminal, names, clock);
  for (int turn = 0; turn < 10 * kNames && (terminal.inputPending() || app.eventPending()); ++turn)
    app.step();

  int windows = 0;
  FileEditorView* front = nullptr;
  app.desktop->forEach([&](View* v) {
    auto* window = dynamic_cast<EditorWindow*>(v);
    if (window == nullptr || !(window->state & StateVisible)) return;
    if (front == nullptr) front = window->editor;
    ++windows;
  });
  ASSERT_NE(front, nullptr);
  EXPECT_GT(windows, 1);
  EXPECT_LT(windows, kNames);
  // One Enter dismissed the message; the editor took the others as line breaks.
  EXPECT_EQ(front->storage().textLength(), 2 * (kNames - 1));
  // The refused name's file was made by its load before the refusal; none after it.
  EXPECT_EQ(readFile(dir / ("n" + std::to_string(windows) + ".txt")), "");
  for (int i = windows + 1; i < kNames; ++i)
    EXPECT_NE(::access(names[static_cast<std::size_t>(i)].c_str(), F_OK), 0) << names[i];
}

// The same file twice gives two windows on it, each with a text of its own: a save from one
// leaves the other as it was.
TEST(ProgramArguments, TheSameFileTwiceGivesTwoWindows) {
  ScratchDirectory dir;
  writeFile(dir / "same.txt", "old");
  Scenario s({dir / "same.txt", dir.path() + "/./same.txt"});
  const std::vector<EditorWindow*> windows = s.editorWindows();
  ASSERT_EQ(windows.size(), 3u);  // the clipboard's is the last
  EXPECT_EQ(std::string(windows[0]->editor->fileName), dir / "same.txt");
  EXPECT_EQ(std::string(windows[1]->editor->fileName), dir / "same.txt");
  s.type("new ");
  s.keys({keyF(2)});
  EXPECT_EQ(readFile(dir / "same.txt"), "new old");
  EXPECT_FALSE(windows[0]->editor->modified);
  FileEditorView& other = *windows[1]->editor;
  // Read again, with the cursor at its start: the whole text lies behind the gap.
  EXPECT_EQ(other.storage().runs(0, other.storage().textLength())[1], "old");
  EXPECT_FALSE(other.modified);
}

}  // namespace
}  // namespace quorlane::testing
