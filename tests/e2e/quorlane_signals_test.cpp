// The built program and the signals a user's system sends it, in whatever the user is doing at
// the time (a menu pulled down, a dialog, the save question, a window being dragged): a stop and
// a continuation give the terminal back and take it again with the screen drawn anew; a hang-up
// or a request to end write every changed text to a rescue copy and give the terminal back; a
// crash gives the terminal back before the program dies. A rescue copy goes to the next place
// with room when the first ones have none, and the user is told which file each copy stands for,
// or that a text is lost, in a line that no file name can turn into commands to the terminal.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/quorlane_faults.h"
#include "tests/e2e/quorlane_session.h"
#include "tests/system/test_mount.h"

namespace quorlane::testing {
namespace {

// The front window's title row, where a drag takes it, and where the drag goes.
constexpr Point kTitleCell{30, 1};
constexpr Point kDraggedTo{34, 3};

// What the user is doing when the signal comes: how to get there, what shows then, and how to
// leave it again.
struct Activity {
  const char* name;
  std::function<void(QuorlaneSession&)> enter;
  std::function<bool(QuorlaneSession&)> shown;
  std::function<void(QuorlaneSession&)> leave;
};

void pressEsc(QuorlaneSession& s) {
  s.press("Esc");
}

void PrintTo(const Activity& activity, std::ostream* out) {
  *out << activity.name;
}

const Activity kActivities[] = {
    {"Editing", [](QuorlaneSession&) {}, [](QuorlaneSession& s) { return s.showsModifiedMark(); },
     [](QuorlaneSession&) {}},
    {"Menu", [](QuorlaneSession& s) { s.press("Alt-f"); },
     [](QuorlaneSession& s) { return s.shows("Change dir..."); }, pressEsc},
    {"Dialog", [](QuorlaneSession& s) { s.press("F7"); },
     [](QuorlaneSession& s) { return s.shows(" Поиск... "); }, pressEsc},
    {"SaveQuestion", [](QuorlaneSession& s) { s.press("Alt-F4"); },
     [](QuorlaneSession& s) { return s.shows("Сохpанить?"); }, pressEsc},
    // Pressed on the title and moved, not released: the frame is drawn in single lines then
    // ("┌─[■]").
    {"Drag",
     [](QuorlaneSession& s) {
       s.send(mousePress(kTitleCell) + mouseDrag({kTitleCell.x + 1, kTitleCell.y}) +
              mouseDrag(kDraggedTo));
     },
     [](QuorlaneSession& s) { return s.shows("\u250C\u2500[\u25A0]"); },
     [](QuorlaneSession& s) { s.send(mouseRelease(kDraggedTo)); }},
};

// Starts the program with `options` on a file whose text is "text" and types "new " at the start
// of it, so that the text is changed.
QuorlaneSession& startEditingText(std::unique_ptr<QuorlaneSession>& session,
                                  QuorlaneOptions options) {
  session = std::make_unique<QuorlaneSession>(std::move(options));
  QuorlaneSession& s = *session;
  EXPECT_TRUE(s.waitReady()) << dump(s.screen());
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "text"; })) << dump(s.screen());
  s.type("new ");
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "new text" && s.showsModifiedMark(); }))
      << dump(s.screen());
  return s;
}

// A changed text in a window over the whole desktop, and the activity under way.
class QuorlaneSignalTest : public ::testing::Test {
 protected:
  QuorlaneSession& startIn(const Activity& activity) {
    writeFile(dir / "draft.txt", "text\r\n");
    QuorlaneSession& s = startEditingText(session, {{"draft.txt"}, dir.path(), {}});
    activity.enter(s);
    EXPECT_TRUE(s.waitFor([&] { return activity.shown(s); })) << activity.name << dump(s.screen());
    return s;
  }

  ScratchDirectory dir;
  std::unique_ptr<QuorlaneSession> session;
};

class QuorlaneStopTest : public QuorlaneSignalTest,
                         public ::testing::WithParamInterface<Activity> {};

// Stopped, the terminal is the shell's; continued, the program takes it again and draws all of
// its screen anew, whatever the shell left there and whatever size the terminal took meanwhile.
TEST_P(QuorlaneStopTest, GivesTheTerminalBackWhileStoppedAndRepaintsAfter) {
  const Activity& activity = GetParam();
  QuorlaneSession& s = startIn(activity);
  s.signal(SIGTSTP);
  ASSERT_TRUE(s.pty().waitStopped()) << "not stopped";
  EXPECT_TRUE(s.terminalGivenBack());
  // The shell writes on the terminal, and the user makes it larger.
  s.screen().feed("\x1b[2J\x1b[Hshell output\r\n$ fg\r\n");
  s.resize(100, 30);

  s.signal(SIGCONT);
  EXPECT_TRUE(s.waitFor([&] {
    return s.screen().alternateScreen() && s.row(0).rfind(kMenuBarText, 0) == 0 &&
           s.row(29).rfind(kStatusLineStart, 0) == 0 && !s.shows("shell output") &&
           activity.shown(s);
  })) << dump(s.screen());
  EXPECT_EQ(s.screen().mouseMode(), MouseMode::Drag);

  // The program goes on where it was: the activity ends as it would have, and Alt-X asks about
  // the changed text.
  activity.leave(s);
  EXPECT_TRUE(s.waitFor([&] {
    return !activity.shown(s) || activity.name == std::string("Editing");
  })) << dump(s.screen());
  EXPECT_TRUE(leavesAnswering(s, "Alt-n"));
}

INSTANTIATE_TEST_SUITE_P(Activities, QuorlaneStopTest, ::testing::ValuesIn(kActivities),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The ways the program is told to end, or dies, while the user is busy.
struct Ending {
  const char* name;
  int signal;
  bool rescues;  // the program ends by itself and writes the rescue copy (else it dies)
};

void PrintTo(const Ending& ending, std::ostream* out) {
  *out << ending.name;
}

class QuorlaneEndingTest : public QuorlaneSignalTest,
                           public ::testing::WithParamInterface<std::tuple<Ending, Activity>> {};

TEST_P(QuorlaneEndingTest, GivesTheTerminalBackAndKeepsTheText) {
  const auto& [ending, activity] = GetParam();
  QuorlaneSession& s = startIn(activity);
  s.signal(ending.signal);
  const std::optional<int> status = s.waitExit();
  ASSERT_TRUE(status.has_value()) << "still running" << dump(s.screen());
  EXPECT_TRUE(s.terminalGivenBack());
  EXPECT_EQ(s.readFile("draft.txt"), "text\r\n");
  if (ending.rescues) {
    EXPECT_TRUE(exitedWith(*status, 0)) << describeStatus(*status);
    EXPECT_EQ(s.readFile("draft.txt.save"), "new text\r\n");
    EXPECT_NE(s.pty().output().find("unsaved text of " + s.pathOf("draft.txt") + " written to " +
                                    s.pathOf("draft.txt.save")),
              std::string::npos);
  } else {
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == ending.signal)
        << describeStatus(*status);
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, QuorlaneEndingTest,
                         ::testing::Combine(::testing::Values(Ending{"HangUp", SIGHUP, true},
                                                              Ending{"Terminate", SIGTERM, true},
                                                              Ending{"SegmentationFault", SIGSEGV,
                                                                     false},
                                                              Ending{"Abort", SIGABRT, false}),
                                            ::testing::ValuesIn(kActivities)),
                         [](const auto& testInfo) {
                           return std::string(std::get<0>(testInfo.param).name) + "While" +
                                  std::get<1>(testInfo.param).name;
                         });

// Told to end while stopped, as a shell's kill does (the signal, then SIGCONT), or stopped when
// its terminal closes: the text is rescued all the same, and the program ends.
struct StoppedEnding {
  const char* name;
  int signal;         // sent while stopped; 0: the terminal closes
  bool terminalLeft;  // the terminal is still there to be given back
};

void PrintTo(const StoppedEnding& ending, std::ostream* out) {
  *out << ending.name;
}

class QuorlaneStoppedEndingTest : public QuorlaneSignalTest,
                                  public ::testing::WithParamInterface<StoppedEnding> {};

TEST_P(QuorlaneStoppedEndingTest, RescuesTheTextAndEnds) {
  QuorlaneSession& s = startIn(kActivities[0]);
  s.signal(SIGTSTP);
  ASSERT_TRUE(s.pty().waitStopped()) << "not stopped";
  if (GetParam().signal != 0) {
    s.signal(GetParam().signal);
  } else {
    s.hangUp();
  }
  s.signal(SIGCONT);
  const std::optional<int> status = s.waitExit();
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_TRUE(exitedWith(*status, 0)) << describeStatus(*status);
  EXPECT_EQ(s.readFile("draft.txt.save"), "new text\r\n");
  EXPECT_EQ(s.readFile("draft.txt"), "text\r\n");
  if (GetParam().terminalLeft) {
    EXPECT_TRUE(s.terminalGivenBack());
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, QuorlaneStoppedEndingTest,
                         ::testing::Values(StoppedEnding{"Terminate", SIGTERM, true},
                                           StoppedEnding{"HangUp", SIGHUP, true},
                                           StoppedEnding{"TerminalClosed", 0, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// While the user's shell has the terminal, the terminal changes size or goes away: the program
// comes back at the new size, or rescues the text and ends.
class QuorlaneInShellTest : public QuorlaneSignalTest {
 protected:
  QuorlaneSession& startShell() {
    writeFile(dir / "draft.txt", "text\r\n");
    PtyOptions terminal;
    terminal.environment = {{"SHELL", "/bin/sh"}, {"PS1", "shell$ "}, {"ENV", ""}};
    session =
        std::make_unique<QuorlaneSession>(QuorlaneOptions{{"draft.txt"}, dir.path(), terminal});
    QuorlaneSession& s = *session;
    EXPECT_TRUE(s.waitReady()) << dump(s.screen());
    s.type("new ");
    EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "new text"; })) << dump(s.screen());
    s.press("Alt-f");
    EXPECT_TRUE(s.waitForText("DOS shell")) << dump(s.screen());
    s.press("d");
    EXPECT_TRUE(s.waitFor([&] {
      return !s.screen().alternateScreen() && s.shows("Type EXIT to return...") &&
             s.shows("shell$");
    })) << dump(s.screen());
    EXPECT_TRUE(terminalGivenBack(s.pty(), false));
    return s;
  }
};

TEST_F(QuorlaneInShellTest, ComesBackAtTheSizeTheTerminalTookMeanwhile) {
  QuorlaneSession& s = startShell();
  s.resize(100, 30);
  s.type("exit\r");
  EXPECT_TRUE(s.waitFor([&] {
    return s.screen().alternateScreen() && s.row(0).rfind(kMenuBarText, 0) == 0 &&
           s.row(29).rfind(kStatusLineStart, 0) == 0 && s.textLine(0) == "new text" &&
           s.screen().cell(99, 1).ch == U'\u2557';
  })) << dump(s.screen());
  EXPECT_TRUE(leavesAnswering(s, "Alt-n"));
}

TEST_F(QuorlaneInShellTest, RescuesTheTextWhenTheTerminalCloses) {
  QuorlaneSession& s = startShell();
  s.hangUp();
  const std::optional<int> status = s.waitExit();
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_TRUE(exitedWith(*status, 0)) << describeStatus(*status);
  EXPECT_EQ(s.readFile("draft.txt.save"), "new text\r\n");
}

// A rescue where the first places in line take no whole copy. HOME is the working directory, and
// TMPDIR a directory of the test's own.
class QuorlaneRescuePlacesTest : public ::testing::Test {
 protected:
  // Starts the program on `name` in `directory`, and types "new " at the start of its text.
  QuorlaneSession& startEditing(const std::string& directory, const std::string& name,
                                PtyOptions terminal = {}) {
    terminal.environment.emplace_back("TMPDIR", temporary.path());
    return startEditingText(session, {{name}, directory, terminal});
  }
  // Hangs the program up and returns its exit status; -1 when it did not exit by itself.
  int hangUp() {
    session->signal(SIGHUP);
    const std::optional<int> status = session->waitExit();
    if (!status || !WIFEXITED(*status)) {
      ADD_FAILURE() << (status ? describeStatus(*status) : "still running");
      return -1;
    }
    return WEXITSTATUS(*status);
  }
  // Whether the program said `line` on standard error (its terminal, given back).
  bool said(const std::string& line) {
    return session->pty().output().find("quorlane: " + line + "\r\n") != std::string::npos;
  }

  ScratchDirectory dir;
  ScratchDirectory temporary;
  std::unique_ptr<QuorlaneSession> session;
};

// The text's directory and the home directory full: the copy goes to the temporary directory,
// named after its file, private as the file is, and nothing is left on the full disk.
TEST_F(QuorlaneRescuePlacesTest, FullDirectoryAndHomeSendTheCopyToTheTemporaryDirectory) {
  const std::string disk = dir / "disk";
  ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
  const TestMount volume = TestMount::tmpfs(disk, "size=16k");
  if (!volume.mounted()) GTEST_SKIP() << volume.whyNot();
  writeFile(disk + "/draft.txt", "text\r\n");
  ASSERT_EQ(::chmod((disk + "/draft.txt").c_str(), 0600), 0);
  ASSERT_TRUE(fillFileSystem(disk + "/filler"));
  startEditing(disk, "draft.txt");
  EXPECT_EQ(hangUp(), 0);
  EXPECT_EQ(readFile(temporary / "draft.txt.save"), "new text\r\n");
  EXPECT_EQ(statOf(temporary / "draft.txt.save").st_mode & 07777, 0600u);
  EXPECT_TRUE(said("unsaved text of " + disk + "/draft.txt written to " + temporary.path() +
                   "/draft.txt.save"))
      << session->pty().output();
  EXPECT_EQ(session->fileNames(), (std::vector<std::string>{"draft.txt", "filler"}));
  EXPECT_EQ(readFile(disk + "/draft.txt"), "text\r\n");
}

// A file-size limit below the text holds in every place: no copy anywhere, none left cut, and
// the loss is told with a failing status.
TEST_F(QuorlaneRescuePlacesTest, AFileSizeLimitEverywhereLeavesNoCopyAndTellsTheLoss) {
  constexpr rlim_t kLimit = 7 * 1024;
  std::string text;
  while (text.size() <= kLimit) text += "text\r\n";
  writeFile(dir / "draft.txt", text);
  PtyOptions terminal;
  terminal.limits = {{RLIMIT_FSIZE, kLimit, kLimit}};
  startEditing(dir.path(), "draft.txt", terminal);
  EXPECT_EQ(hangUp(), 1);
  EXPECT_TRUE(
      said("unsaved text of " + dir / "draft.txt" + " lost: no place took a whole copy of it"))
      << session->pty().output();
  EXPECT_EQ(session->fileNames(), std::vector<std::string>{"draft.txt"});
  EXPECT_EQ(::access((temporary / "draft.txt.save").c_str(), F_OK), -1);
  EXPECT_EQ(readFile(dir / "draft.txt"), text);
}

// A name that would retitle the terminal, clear it and write its clipboard, were it printed as
// it is.
TEST_F(QuorlaneRescuePlacesTest, ANameWithEscapeSequencesIsToldEscaped) {
  const std::string name = "\x1b]0;owned\x07\x1b[2J\x1b]52;c;aGk=\x07.txt";
  const std::string shown = "\\x1b]0;owned\\x07\\x1b[2J\\x1b]52;c;aGk=\\x07.txt";
  writeFile(dir / name, "text\r\n");
  startEditing(dir.path(), name);
  EXPECT_EQ(hangUp(), 0);
  EXPECT_EQ(readFile(dir / (name + ".save")), "new text\r\n");
  const std::string& out = session->pty().output();
  EXPECT_TRUE(said("unsaved text of " + dir / shown + " written to " + dir / shown + ".save"))
      << out;
  // The program clears its own screen, but no title or clipboard is set, and the name never goes
  // out as it is.
  EXPECT_EQ(out.find(name), std::string::npos);
  for (const char* sequence : {"\x1b]0;", "\x1b]52;"})
    EXPECT_EQ(out.find(sequence), std::string::npos) << "sent: \\x1b" << sequence + 1;
}

}  // namespace
}  // namespace quorlane::testing
