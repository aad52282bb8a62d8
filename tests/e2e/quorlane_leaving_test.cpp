// Every way the built program ends with a changed text: Alt-X and its question answered with
// each button, and the ends nobody is asked about (SIGHUP, SIGTERM, the terminal closing), which
// leave a rescue copy beside each changed file and nothing for the unchanged ones, and give the
// terminal back with the cursor where the program found it.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/quorlane_faults.h"
#include "tests/e2e/quorlane_session.h"

namespace quorlane::testing {
namespace {

constexpr std::string_view kQuestionTitle = " Информация ";
constexpr std::string_view kQuestionText = "файл был изменен.";

struct Answer {
  const char* name;
  const char* button;  // the button clicked, or none
  const char* key;     // else the key pressed
  bool ends;           // the program ends
  const char* saved;   // what the file holds afterwards
};

void PrintTo(const Answer& answer, std::ostream* out) {
  *out << answer.name;
}

class QuorlaneExitQuestionTest : public ::testing::TestWithParam<Answer> {};

TEST_P(QuorlaneExitQuestionTest, AnswersTheSaveQuestion) {
  const Answer& answer = GetParam();
  ScratchDirectory dir;
  writeFile(dir / "draft.txt", "text\r\n");
  QuorlaneSession s({{"draft.txt"}, dir.path(), {}});
  ASSERT_TRUE(s.waitReady()) << dump(s.screen());
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "text"; })) << dump(s.screen());
  s.type("Н");
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "Нtext" && s.showsModifiedMark(); }))
      << dump(s.screen());

  s.press("Alt-x");
  ASSERT_TRUE(s.waitFor([&] {
    return s.shows(kQuestionTitle) && s.shows(kQuestionText) && s.shows("Сохpанить?") &&
           s.shows(" Yes ") && s.shows(" No ") && s.shows(" Суксь ");
  })) << dump(s.screen());
  if (answer.button != nullptr) {
    const std::optional<Point> button = s.find(answer.button);
    ASSERT_TRUE(button.has_value());
    s.click(*button);
  } else {
    s.press(answer.key);
  }

  if (answer.ends) {
    EXPECT_TRUE(endsCleanly(s));
  } else {
    // The program goes on with the text as it was.
    EXPECT_TRUE(s.waitFor([&] {
      return !s.shows(kQuestionTitle) && s.textLine(0) == "Нtext" && s.showsModifiedMark();
    })) << dump(s.screen());
    s.type("x");
    EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "Нxtext"; })) << dump(s.screen());
  }
  EXPECT_EQ(s.readFile("draft.txt"), answer.saved);
  EXPECT_EQ(s.fileNames(), std::vector<std::string>{"draft.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, QuorlaneExitQuestionTest,
    ::testing::Values(Answer{"YesClicked", "Yes", nullptr, true, "Htext\r\n"},
                      Answer{"YesByKey", nullptr, "Alt-y", true, "Htext\r\n"},
                      Answer{"NoClicked", "No", nullptr, true, "text\r\n"},
                      Answer{"NoByKey", nullptr, "Alt-n", true, "text\r\n"},
                      Answer{"CancelClicked", "Суксь", nullptr, false, "text\r\n"},
                      Answer{"CancelByEsc", nullptr, "Esc", false, "text\r\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// How the program is made to end without being asked.
struct Ending {
  const char* name;
  int signal;  // sent to it, or 0: its terminal closes
};

void PrintTo(const Ending& ending, std::ostream* out) {
  *out << ending.name;
}

class QuorlaneRescueTest : public ::testing::TestWithParam<Ending> {
 protected:
  // Ends the program the way under test and waits for it.
  void end(QuorlaneSession& s) {
    if (GetParam().signal != 0) {
      s.signal(GetParam().signal);
    } else {
      s.hangUp();
    }
    const std::optional<int> status = s.waitExit();
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_TRUE(exitedWith(*status, 0)) << describeStatus(*status);
    if (GetParam().signal != 0) {
      EXPECT_TRUE(s.terminalGivenBack());
    }
  }
};

TEST_P(QuorlaneRescueTest, WritesEachChangedTextBesideItsFile) {
  ScratchDirectory dir;
  writeFile(dir / "same.txt", "left alone\r\n");
  writeFile(dir / "changed.txt", "old text\r\n");
  // The last name opens on top: that window is typed in.
  QuorlaneSession s({{"same.txt", "changed.txt"}, dir.path(), {}});
  ASSERT_TRUE(s.waitReady()) << dump(s.screen());
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "old text"; })) << dump(s.screen());
  s.type("Жив ");
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "Жив old text"; })) << dump(s.screen());

  end(s);
  // The text as it was in the window, byte for byte; the files themselves untouched.
  EXPECT_EQ(s.readFile("changed.txt.save"), "\x86\xA8\xA2 old text\r\n");
  EXPECT_EQ(s.readFile("changed.txt"), "old text\r\n");
  EXPECT_EQ(s.readFile("same.txt"), "left alone\r\n");
  EXPECT_EQ(s.fileNames(),
            (std::vector<std::string>{"changed.txt", "changed.txt.save", "same.txt"}));
  // Once the terminal is given back, the program says where the text went.
  if (GetParam().signal != 0) {
    const std::string& out = s.pty().output();
    const std::size_t said = out.find("written to " + s.pathOf("changed.txt.save"));
    EXPECT_NE(said, std::string::npos) << out;
    EXPECT_GT(said, out.rfind("\x1b[?1049l")) << "said on the editor's screen";
  }
}

TEST_P(QuorlaneRescueTest, WritesNothingForUnchangedTexts) {
  ScratchDirectory dir;
  writeFile(dir / "same.txt", "left alone\r\n");
  QuorlaneSession s({{"same.txt"}, dir.path(), {}});
  ASSERT_TRUE(s.waitReady()) << dump(s.screen());
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "left alone"; })) << dump(s.screen());
  end(s);
  EXPECT_EQ(s.fileNames(), std::vector<std::string>{"same.txt"});
  EXPECT_EQ(s.readFile("same.txt"), "left alone\r\n");
}

INSTANTIATE_TEST_SUITE_P(Endings, QuorlaneRescueTest,
                         ::testing::Values(Ending{"HangUpSignal", SIGHUP},
                                           Ending{"TerminateSignal", SIGTERM},
                                           Ending{"TerminalClosed", 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The end comes while the program waits in a dialog of its own: the save question, whose
// answer never comes.
TEST_P(QuorlaneRescueTest, WritesTheCopyFromInsideADialogToo) {
  ScratchDirectory dir;
  writeFile(dir / "draft.txt", "text\r\n");
  QuorlaneSession s({{"draft.txt"}, dir.path(), {}});
  ASSERT_TRUE(s.waitReady()) << dump(s.screen());
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "text"; })) << dump(s.screen());
  s.type("more ");
  s.press("Alt-x");
  ASSERT_TRUE(s.waitFor([&] { return s.shows(kQuestionTitle) && s.shows(kQuestionText); }))
      << dump(s.screen());
  end(s);
  EXPECT_EQ(s.readFile("draft.txt.save"), "more text\r\n");
  EXPECT_EQ(s.readFile("draft.txt"), "text\r\n");
}

// A rescue copy never takes an existing name, and an untitled text has one of its own.
TEST(QuorlaneRescueNameTest, TakesTheNextFreeNameAndNamesAnUntitledText) {
  ScratchDirectory dir;
  writeFile(dir / "notes.txt", "notes\r\n");
  writeFile(dir / "notes.txt.save", "an older rescue\r\n");
  QuorlaneSession s({{"notes.txt"}, dir.path(), {}});
  ASSERT_TRUE(s.waitReady()) << dump(s.screen());
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "notes"; })) << dump(s.screen());
  s.type("1");
  // A new window from the File menu, typed in too.
  s.press("Alt-f");
  ASSERT_TRUE(s.waitForText("Save as...")) << dump(s.screen());
  s.press("n");
  ASSERT_TRUE(s.waitForText(" SysOp pедактиpyет новый файл: ")) << dump(s.screen());
  s.type("2");
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "2" && s.showsModifiedMark(); }))
      << dump(s.screen());

  s.signal(SIGTERM);
  const std::optional<int> status = s.waitExit();
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_EQ(s.readFile("notes.txt.save"), "an older rescue\r\n");
  EXPECT_EQ(s.readFile("notes.txt.save.1"), "1notes\r\n");
  EXPECT_EQ(s.readFile("quorlane.save"), "2");
  EXPECT_EQ(s.fileNames(), (std::vector<std::string>{"notes.txt", "notes.txt.save",
                                                     "notes.txt.save.1", "quorlane.save"}));
}

// The shell's lines before the program starts, and the cell where they leave the cursor: where
// the shell's next prompt, or the program's last words, are to come once it ends.
constexpr std::string_view kShellLines = "$ ls\r\ndraft.txt\r\n$ quorlane draft.txt\r\n";
constexpr std::pair<int, int> kShellCursor{0, 3};

// The emulator's cursor as (column, row).
std::pair<int, int> cursorOf(QuorlaneSession& s) {
  return {s.screen().cursorX(), s.screen().cursorY()};
}

// How the program is made to end once the cursor has come back to the text from drawing
// elsewhere: Alt-X, the question answered No, or a signal.
struct CursorEnding {
  const char* name;
  int signal;  // sent to it, or 0: Alt-X
};

void PrintTo(const CursorEnding& ending, std::ostream* out) {
  *out << ending.name;
}

class QuorlaneCursorGivenBackTest : public ::testing::TestWithParam<CursorEnding> {};

TEST_P(QuorlaneCursorGivenBackTest, LeavesTheCursorWhereTheShellHadIt) {
  ScratchDirectory dir;
  writeFile(dir / "draft.txt", "text\r\n");
  QuorlaneOptions options{{"draft.txt"}, dir.path(), {}};
  options.terminal.shownBefore = kShellLines;
  QuorlaneSession s(options);
  ASSERT_EQ(cursorOf(s), kShellCursor);
  ASSERT_TRUE(s.waitReady()) << dump(s.screen());
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "text"; })) << dump(s.screen());
  // Each character typed changes the indicator too, and each tick of the clock the top row,
  // while the cursor stays in the text: the cursor goes there and back.
  s.type("new ");
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "new text" && s.showsModifiedMark(); }))
      << dump(s.screen());
  const std::string beforeTick = s.row(0);
  ASSERT_TRUE(s.waitFor([&] { return s.row(0) != beforeTick; })) << "the clock did not tick";
  ASSERT_EQ(cursorOf(s), std::pair(kTextOrigin.x + 4, kTextOrigin.y)) << dump(s.screen());

  if (GetParam().signal != 0) {
    s.signal(GetParam().signal);
  } else {
    s.press("Alt-x");
    ASSERT_TRUE(s.waitForText("Сохpанить?")) << dump(s.screen());
    s.press("Alt-n");
  }
  EXPECT_TRUE(endsCleanly(s));
  EXPECT_EQ(s.row(0), "$ ls");
  EXPECT_EQ(s.row(2), "$ quorlane draft.txt");
  if (GetParam().signal != 0) {
    // The program's last words start in that cell, and the cursor is on the row after them.
    const std::optional<Point> said = s.find("quorlane: unsaved text of ");
    ASSERT_TRUE(said.has_value()) << dump(s.screen());
    EXPECT_EQ(std::pair(said->x, said->y), kShellCursor) << dump(s.screen());
    EXPECT_EQ(s.screen().cursorX(), 0);
  } else {
    EXPECT_EQ(cursorOf(s), kShellCursor) << dump(s.screen());
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, QuorlaneCursorGivenBackTest,
                         ::testing::Values(CursorEnding{"AltX", 0},
                                           CursorEnding{"HangUpSignal", SIGHUP},
                                           CursorEnding{"TerminateSignal", SIGTERM}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace quorlane::testing
