// The editor's program as a command-line program: its options, names after "--", and how it
// starts, or refuses to, without a terminal and on terminals of each kind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/pipe_run.h"
#include "tests/e2e/quorlane_faults.h"
#include "tests/e2e/quorlane_session.h"

namespace quorlane::testing {
namespace {

// Runs the built program and checks its exit status, its output and the files it leaves. Runs that
// print or refuse without a terminal go through runWithPipes, with withProgram putting the
// program's path first in the argument list, and their output and error texts are read apart. Runs
// on a terminal go through QuorlaneSession, which offers the screen, the keys and the exit status.
// Tests that name files to open in a ScratchDirectory can then tell a file made by the run from
// one that was there before.
std::vector<std::string> withProgram(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), quorlaneProgram());
  return arguments;
}

// Counts newline characters, not pieces of text: a message without its final newline counts 0, so
// a check for 1 also demands that the line is ended.
std::size_t lineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(QuorlaneCommandLineTest, HelpPrintsTheUsageAndEnds) {
  const PipeRunResult run = runWithPipes(withProgram({"--help"}), "xterm-256color", kStartWaitMs);
  ASSERT_TRUE(run.finished);
  EXPECT_TRUE(exitedWith(run.status, 0)) << describeStatus(run.status);
  // With start 0, rfind can match only at the very beginning, so nothing may be printed before the
  // usage line.
  EXPECT_EQ(run.out.rfind("Usage: quorlane ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("--version"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "");
}

TEST(QuorlaneCommandLineTest, VersionPrintsTheVersionAndEnds) {
  // A name before the option does not make it a file to open.
  const PipeRunResult run =
      runWithPipes(withProgram({"notes.txt", "--version"}), "xterm-256color", kStartWaitMs);
  ASSERT_TRUE(run.finished);
  EXPECT_TRUE(exitedWith(run.status, 0)) << describeStatus(run.status);
  // The literals join at compile time, so QUORLANE_VERSION must itself be a string literal.
  // Equality also rules out extra output.
  EXPECT_EQ(run.out, "quorlane " QUORLANE_VERSION "\n");
  EXPECT_EQ(run.err, "");
}

class QuorlaneUnknownOptionTest : public ::testing::TestWithParam<const char*> {};

TEST_P(QuorlaneUnknownOptionTest, SaysSoInOneLineWithStatusTwo) {
  ScratchDirectory dir;
  const std::string name = dir / "kept.txt";
  const PipeRunResult run =
      runWithPipes(withProgram({name, GetParam()}), "xterm-256color", kStartWaitMs);
  ASSERT_TRUE(run.finished);
  EXPECT_TRUE(exitedWith(run.status, 2)) << describeStatus(run.status);
  EXPECT_EQ(lineCount(run.err), 1u) << run.err;
  EXPECT_NE(run.err.find(GetParam()), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  // The name stands before the bad option, so this fails if the program makes its files while it
  // is still reading its arguments.
  EXPECT_NE(::access(name.c_str(), F_OK), 0) << "a file was made for a run that never started";
}

// The last value is a known option with a value attached, which has to be refused too rather than
// print the usage.
INSTANTIATE_TEST_SUITE_P(Options, QuorlaneUnknownOptionTest,
                         ::testing::Values("--frobnicate", "-x", "--help=yes"));

// After "--" every argument is a file name, one that starts with '-' too.
class QuorlaneDashNameTest : public ::testing::TestWithParam<const char*> {};

TEST_P(QuorlaneDashNameTest, OpensTheNamedFile) {
  ScratchDirectory dir;
  // The file is written before the start, so its text in the window proves that the argument was
  // taken as a name. Were --help taken as an option, no window would come up.
  writeFile(dir / GetParam(), "dashed name\r\n");
  QuorlaneSession session({{"--", GetParam()}, dir.path(), {}});
  ASSERT_TRUE(session.waitReady()) << dump(session.screen());
  EXPECT_TRUE(session.waitForText("\u2551dashed name")) << dump(session.screen());
  session.press("Alt-x");
  const std::optional<int> status = session.waitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(exitedWith(*status, 0)) << describeStatus(*status);
}

INSTANTIATE_TEST_SUITE_P(Names, QuorlaneDashNameTest, ::testing::Values("-odd.txt", "--help"),
                         [](const auto& testInfo) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, which the dashes and dots of the values would break. The name
                           // comes from the position instead, so it has to follow the order of the
                           // Values list.
                           return std::string(testInfo.index == 0 ? "Dash" : "HelpOption");
                         });

TEST(QuorlaneStartTest, WithoutATerminalSaysSoAndTouchesNoFile) {
  ScratchDirectory dir;
  const std::string name = dir / "never.txt";
  // The run has pipes but a usable TERM, so the refusal has to come from the missing terminal and
  // not from its type.
  const PipeRunResult run = runWithPipes(withProgram({name}), "xterm-256color", kStartWaitMs);
  ASSERT_TRUE(run.finished);
  EXPECT_TRUE(exitedWith(run.status, 1)) << describeStatus(run.status);
  EXPECT_EQ(lineCount(run.err), 1u) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_NE(::access(name.c_str(), F_OK), 0) << "the named file was created";
}

TEST(QuorlaneStartTest, OnADumbTerminalSaysSoAndTouchesNoFile) {
  ScratchDirectory dir;
  PtyOptions terminal;
  terminal.term = "dumb";
  QuorlaneSession session({{"never.txt"}, dir.path(), terminal});
  ASSERT_TRUE(session.started());
  const std::optional<int> status = session.waitExit(kStartWaitMs);
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_TRUE(exitedWith(*status, 1)) << describeStatus(*status);
  // Its one line, on the terminal: nothing else, no screen switched to.
  const std::string& out = session.pty().output();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
  EXPECT_EQ(session.fileNames(), std::vector<std::string>{});
}

// TERM unset, or naming a terminal that terminfo does not know: the xterm defaults.
class QuorlaneTermTest : public ::testing::TestWithParam<const char*> {};

TEST_P(QuorlaneTermTest, RunsWithTheXtermDefaults) {
  ScratchDirectory dir;
  writeFile(dir / "a.txt", "some text\r\n");
  PtyOptions terminal;
  terminal.term = GetParam();
  QuorlaneSession session({{"a.txt"}, dir.path(), terminal});
  ASSERT_TRUE(session.waitReady()) << dump(session.screen());
  EXPECT_TRUE(session.waitForText("\u2551some text")) << dump(session.screen());
  EXPECT_TRUE(session.screen().alternateScreen());
  EXPECT_EQ(session.screen().mouseMode(), MouseMode::Drag);
  // Keys in xterm's forms are understood: F7 opens the find dialog, Esc closes it.
  session.press("F7");
  EXPECT_TRUE(session.waitForText(" Поиск... ")) << dump(session.screen());
  session.press("Esc");
  EXPECT_TRUE(session.waitForNoText(" Поиск... ")) << dump(session.screen());
  session.press("Alt-x");
  EXPECT_TRUE(endsCleanly(session));
}

INSTANTIATE_TEST_SUITE_P(Terms, QuorlaneTermTest, ::testing::Values("", "no-such-terminal"),
                         [](const auto& testInfo) {
                           return std::string(testInfo.index == 0 ? "Unset" : "Unknown");
                         });

}  // namespace
}  // namespace quorlane::testing
