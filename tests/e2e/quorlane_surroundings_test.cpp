// The built program where what it relies on is missing: standard input or output that is not
// the terminal (piped in or out), and a command interpreter that cannot be started.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/quorlane_faults.h"
#include "tests/e2e/quorlane_session.h"

namespace quorlane::testing {
namespace {

struct Redirection {
  const char* name;
  const char* command;  // a bash command round the program ("$0" "$@") on the terminal, whose
                        // status is the program's
  bool outputCaptured;  // the program's standard output goes to piped.out
};

void PrintTo(const Redirection& redirection, std::ostream* out) {
  *out << redirection.name;
}

class QuorlaneRedirectedTest : public ::testing::TestWithParam<Redirection> {};

// With the other stream on the terminal the program could reach it; it must not: one line on
// standard error, status 1, no file made, and the bytes piped in never taken for keys (they
// would type into a text and save it: Alt-X, then Y).
TEST_P(QuorlaneRedirectedTest, SaysSoInOneLineAndTouchesNothing) {
  ScratchDirectory dir;
  writeFile(dir / "kept.txt", "kept\r\n");
  PtyOptions terminal;
  terminal.workingDirectory = dir.path();
  PtySession pty({"/bin/bash", "-c", GetParam().command, quorlaneProgram(), "kept.txt", "new.txt"},
                 terminal);
  ASSERT_TRUE(pty.started());
  const std::optional<int> status = pty.waitExit(kStartWaitMs);
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_TRUE(exitedWith(*status, 1)) << describeStatus(*status);
  const std::string& out = pty.output();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_EQ(out.rfind("quorlane: ", 0), 0u) << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << "the terminal was switched: " << out;
  EXPECT_EQ(readFile(dir / "kept.txt"), "kept\r\n");
  EXPECT_NE(::access((dir / "new.txt").c_str(), F_OK), 0) << "a named file was made";
  if (GetParam().outputCaptured) {
    EXPECT_EQ(readFile(dir / "piped.out"), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, QuorlaneRedirectedTest,
    ::testing::Values(
        Redirection{"InputPiped", "printf 'garbage\\033xy' | \"$0\" \"$@\"", false},
        Redirection{"InputFromAFile",
                    "printf 'garbage\\033xy' > piped.in; \"$0\" \"$@\" < piped.in", false},
        Redirection{"OutputPiped", "set -o pipefail; \"$0\" \"$@\" | cat > piped.out", true},
        Redirection{"OutputToAFile", "\"$0\" \"$@\" > piped.out", true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// TERM set but empty, or naming terminals of other kinds than xterm (without colours, without
// an alternate screen, the Linux console): the program runs, its keys work, and it gives the
// terminal back.
class QuorlaneTermKindTest : public ::testing::TestWithParam<const char*> {};

TEST_P(QuorlaneTermKindTest, RunsAndGivesTheTerminalBack) {
  ScratchDirectory dir;
  writeFile(dir / "a.txt", "some text\r\n");
  PtyOptions terminal;
  // An empty TERM is set after the harness's own: set, but to nothing.
  terminal.environment = {{"TERM", GetParam()}};
  QuorlaneSession s({{"a.txt"}, dir.path(), terminal});
  ASSERT_TRUE(s.waitReady()) << dump(s.screen());
  EXPECT_TRUE(s.waitForText("\u2551some text")) << dump(s.screen());
  s.press("F7");
  EXPECT_TRUE(s.waitForText(" Поиск... ")) << dump(s.screen());
  s.press("Esc");
  EXPECT_TRUE(s.waitForNoText(" Поиск... ")) << dump(s.screen());
  s.press("Alt-x");
  EXPECT_TRUE(endsCleanly(s));
}

INSTANTIATE_TEST_SUITE_P(Terms, QuorlaneTermKindTest,
                         ::testing::Values("", "vt100", "vt52", "ansi", "linux", "screen",
                                           "xterm-mono"),
                         [](const auto& testInfo) {
                           const std::string name = testInfo.param;
                           std::string id = name.empty() ? "Empty" : name;
                           for (char& c : id)
                             if (c == '-') c = '_';
                           return id;
                         });

// File, DOS shell with a SHELL that cannot run: the user is told so, the screen comes back, and
// the program goes on with the text as it was.
class QuorlaneShellTest : public ::testing::TestWithParam<const char*> {};

TEST_P(QuorlaneShellTest, AShellThatCannotStartIsReportedAndTheProgramGoesOn) {
  ScratchDirectory dir;
  writeFile(dir / "text.txt", "text\r\n");
  writeFile(dir / "not-a-program", "just text\n");
  PtyOptions terminal;
  terminal.environment = {{"SHELL", GetParam()[0] == '/' ? GetParam() : dir / GetParam()}};
  QuorlaneSession s({{"text.txt"}, dir.path(), terminal});
  ASSERT_TRUE(s.waitReady()) << dump(s.screen());
  s.type("new ");
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "new text"; })) << dump(s.screen());
  s.press("Alt-f");
  ASSERT_TRUE(s.waitForText("DOS shell")) << dump(s.screen());
  s.press("d");
  EXPECT_TRUE(s.waitFor([&] {
    return s.screen().alternateScreen() && s.shows("Cannot start") && s.shows("shell");
  })) << dump(s.screen());
  s.press("Enter");
  EXPECT_TRUE(s.waitFor([&] {
    return !s.shows("Cannot start") && s.textLine(0) == "new text" && s.showsModifiedMark();
  })) << dump(s.screen());
  s.type("x");
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "new xtext"; })) << dump(s.screen());
  EXPECT_TRUE(leavesAnswering(s, "Alt-y"));
  EXPECT_EQ(s.readFile("text.txt"), "new xtext\r\n");
}

INSTANTIATE_TEST_SUITE_P(Shells, QuorlaneShellTest,
                         ::testing::Values("/no/such/shell", "not-a-program", "/"),
                         [](const auto& testInfo) {
                           return std::string(testInfo.index == 0   ? "Missing"
                                              : testInfo.index == 1 ? "NotExecutable"
                                                                    : "ADirectory");
                         });

}  // namespace
}  // namespace quorlane::testing
