// The terminal's modes while the probe runs and after each way it can end, read back from the
// emulator: the alternate screen, mouse reporting and the hidden cursor must all be undone.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <string_view>

#include "tests/e2e/pipe_run.h"
#include "tests/e2e/probe_session.h"
#include "tests/e2e/terminal_given_back.h"

namespace quorlane::testing {
namespace {

// The switches the backend turns on, each of which must be turned off again.
constexpr const char* kSwitches[] = {"?1049", "?2004", "?1006", "?1002"};

// The user's metaSendsEscape, on or off, is what it was before the program started.
void expectMetaSendsEscapeGivenBack(const std::string& out) {
  // Turning the mode off outright would take it from a user who had it on, so this sequence must
  // not occur anywhere in the output.
  EXPECT_EQ(out.find("\x1b[?1036l"), std::string::npos) << "metaSendsEscape turned off outright";
  // Both starting values are needed: output that simply left the mode on, or off, would look right
  // for one of them.
  for (const bool usersSetting : {false, true})
    EXPECT_EQ(metaSendsEscapeAfter(out, usersSetting), usersSetting)
        << "the user had metaSendsEscape " << (usersSetting ? "on" : "off");
}

// Passing false as the user's setting makes the last check hold only if the output itself switched
// the mode on. The cursor is hidden because the probe starts with it so and only Ins changes that.
void expectHeld(PtySession& pty) {
  EXPECT_TRUE(pty.screen().alternateScreen());
  EXPECT_EQ(pty.screen().mouseMode(), MouseMode::Drag);
  EXPECT_FALSE(pty.screen().cursorVisible());
  EXPECT_TRUE(metaSendsEscapeAfter(pty.output(), false)) << "Alt not sent as an Esc prefix";
}

// Looks at the emulator's final state and also at the raw output, which covers switches that the
// state checks here do not ask about, such as ?2004.
void expectGivenBack(PtySession& pty) {
  EXPECT_FALSE(pty.screen().alternateScreen());
  EXPECT_EQ(pty.screen().mouseMode(), MouseMode::Off);
  EXPECT_TRUE(pty.screen().cursorVisible());
  const std::string& out = pty.output();
  for (const char* mode : kSwitches) {
    const std::string on = std::string("\x1b[") + mode + "h";
    const std::string off = std::string("\x1b[") + mode + "l";
    EXPECT_NE(out.find(on), std::string::npos) << mode;
    // The + 1 turns npos, the largest value, into 0, so a switch that was never turned off fails
    // instead of comparing as the latest. With the last "on" at 40 and the last "off" at 900 this
    // compares 901 with 41; with no "off" it compares 0 with 41.
    EXPECT_GT(out.rfind(off) + 1, out.rfind(on) + 1) << mode << " left on";
  }
  // Passes only if autowrap was switched on at least once and after the last time it was switched
  // off; with neither sequence it is 0 against 0 and fails.
  EXPECT_GT(out.rfind("\x1b[?7h") + 1, out.rfind("\x1b[?7l") + 1) << "autowrap left off";
  expectMetaSendsEscapeGivenBack(out);
}

// A row needs either an F12 action or a signal. With neither, F12 is sent to a probe that merely
// logs it, and the test fails as still running.
struct WayOut {
  const char* name;
  const char* onF12;      // the probe's --on-f12 action, or none
  int signal;             // sent instead of F12 when not 0
  bool exits;             // ends with a status (else killed by a signal)
  int value;              // the status or the signal
  const char* lastEvent;  // what the probe logged last, or none
};

void PrintTo(const WayOut& way, std::ostream* out) {
  *out << way.name;
}

class ProbeWayOutTest : public ::testing::TestWithParam<WayOut> {};

TEST_P(ProbeWayOutTest, GivesTheTerminalBack) {
  const WayOut& way = GetParam();
  std::vector<std::string> arguments;
  // The null check comes first because a std::string cannot be made from a null pointer.
  if (way.onF12 != nullptr) arguments = {"--on-f12", way.onF12};
  ProbeSession probe({}, arguments);
  ASSERT_TRUE(probe.ready());
  // Shows that the modes really were on, so that finding them off at the end means something.
  expectHeld(probe.pty());

  if (way.signal != 0) {
    probe.pty().signal(way.signal);
  } else {
    probe.pty().send("\x1b[24~");  // F12
  }
  const std::optional<int> status = probe.pty().waitExit();
  ASSERT_TRUE(status.has_value()) << "still running";
  if (way.exits) {
    // Asserted first, since WEXITSTATUS has a meaning only for a process that exited; the same
    // goes for WTERMSIG below.
    ASSERT_TRUE(WIFEXITED(*status)) << describeStatus(*status);
    EXPECT_EQ(WEXITSTATUS(*status), way.value);
  } else {
    // Restoring the terminal must not hide the cause of death: the parent still has to see the
    // signal itself, not an ordinary exit.
    ASSERT_TRUE(WIFSIGNALED(*status)) << describeStatus(*status);
    EXPECT_EQ(WTERMSIG(*status), way.value);
  }
  if (way.lastEvent != nullptr) {
    ASSERT_FALSE(probe.log().empty());
    EXPECT_EQ(probe.log().back(), way.lastEvent);
  }
  expectGivenBack(probe.pty());
}

// The "exit" row ends with the F12 line, 8600, because the probe logs a key before acting on it.
// SIGTERM and SIGINT both arrive as a terminate event and end with status 0. The uncaught
// exception is expected as SIGABRT, since std::terminate aborts by default.
INSTANTIATE_TEST_SUITE_P(
    Ways, ProbeWayOutTest,
    ::testing::Values(WayOut{"Exit", "exit", 0, true, 0, "key 8600 mods 00"},
                      WayOut{"Term", nullptr, SIGTERM, true, 0, "terminate"},
                      WayOut{"Int", nullptr, SIGINT, true, 0, "terminate"},
                      WayOut{"Hup", nullptr, SIGHUP, true, 0, "hangup"},
                      WayOut{"Segv", "segv", 0, false, SIGSEGV, nullptr},
                      WayOut{"Abort", "abort", 0, false, SIGABRT, nullptr},
                      WayOut{"UncaughtException", "throw", 0, false, SIGABRT, nullptr},
                      WayOut{"Quit", nullptr, SIGQUIT, false, SIGQUIT, nullptr}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ProbeRestoreTest, StopFromOutsideGivesBackAndContinueRepaints) {
  ProbeSession probe;
  ASSERT_TRUE(probe.ready());
  probe.pty().signal(SIGTSTP);
  ASSERT_TRUE(probe.pty().waitStopped());
  EXPECT_FALSE(probe.screen().alternateScreen());
  EXPECT_EQ(probe.screen().mouseMode(), MouseMode::Off);
  EXPECT_TRUE(probe.screen().cursorVisible());
  expectMetaSendsEscapeGivenBack(probe.pty().output());

  probe.pty().signal(SIGCONT);
  ASSERT_TRUE(probe.pty().waitFor([&] {
    // The switch to the alternate screen is seen before the picture is complete, so the contents
    // are awaited too. Cell 15,16 is the last one of the colour chart: foreground 15, and
    // background 15 on row 1 + 15.
    return probe.screen().alternateScreen() && probe.screen().rowText(0) == "probe 80x25" &&
           probe.screen().cell(15, 16).ch == U'#';
  })) << probe.screen().rowText(0);
  expectHeld(probe.pty());
  // Raw again: Ctrl-C is a key, not a signal.
  EXPECT_EQ(probe.exchange("\x03", 1), std::vector<std::string>{"key 2E03 mods 04"});
}

// F12 makes the probe leave the screen, read one line with fgets and take the screen back, so this
// covers the modes during the pause as well as after it.
TEST(ProbeRestoreTest, SuspendGivesTheNormalModesAndResumeRepaints) {
  ProbeSession probe({}, {"--on-f12", "shell"});
  ASSERT_TRUE(probe.ready());
  probe.pty().send("\x1b[24~");
  ASSERT_TRUE(probe.pty().waitFor([&] { return probe.screen().rowText(0) == "shell>"; }))
      << probe.screen().rowText(0);
  EXPECT_FALSE(probe.screen().alternateScreen());
  EXPECT_EQ(probe.screen().mouseMode(), MouseMode::Off);
  EXPECT_TRUE(probe.screen().cursorVisible());
  expectMetaSendsEscapeGivenBack(probe.pty().output());
  // Cooked and echoed: the line is edited by the terminal's driver (Backspace deletes), and
  // Enter ends it as a newline.
  probe.pty().send("lx\x7fs -l\r");
  ASSERT_TRUE(probe.pty().waitFor([&] { return probe.screen().alternateScreen(); }));
  // The event row shows the F12 key and not the line read, which goes to the log only. Waiting for
  // it also orders the log check below: the frame before the pause did not yet have this key, and
  // the probe draws the next one after logging the line.
  ASSERT_TRUE(probe.pty().waitFor([&] {
    return probe.screen().rowText(kEventRow) == "key 8600 mods 00" &&
           probe.screen().cell(15, kChartTop + 15).ch == U'#';
  })) << probe.screen().rowText(kEventRow);
  expectHeld(probe.pty());
  ASSERT_FALSE(probe.log().empty());
  EXPECT_EQ(probe.log().back(), "shell ls -l");
  // Raw again.
  EXPECT_EQ(probe.exchange("\x1a", 1).back(), "key 2C1A mods 04");
}

// The terminal goes away: by SIGHUP, or, with SIGHUP ignored, by the read that reports it.
class ProbeHangUpTest : public ::testing::TestWithParam<bool> {};

// The parameter says whether SIGHUP is ignored. Both ways must end the same, with a logged hangup
// and status 0. The log is a file, so it can still be read when the terminal is gone.
TEST_P(ProbeHangUpTest, EndsWithAHangUpEvent) {
  PtyOptions options;
  options.ignoreHangUpSignal = GetParam();
  ProbeSession probe(options);
  ASSERT_TRUE(probe.ready());
  probe.pty().hangUp();
  const std::optional<int> status = probe.pty().waitExit();
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describeStatus(*status);
  ASSERT_FALSE(probe.log().empty());
  EXPECT_EQ(probe.log().back(), "hangup");
}

INSTANTIATE_TEST_SUITE_P(Ways, ProbeHangUpTest, ::testing::Values(false, true),
                         [](const auto& testInfo) {
                           return std::string(testInfo.param ? "ReadReportsIt" : "Signal");
                         });

struct StartCase {
  const char* name;
  const char* term;  // empty: unset
  bool starts;
};

void PrintTo(const StartCase& c, std::ostream* out) {
  *out << c.name;
}

class ProbeStartTest : public ::testing::TestWithParam<StartCase> {};

// A start that is expected to work needs only a ready probe and returns early; the rest is for a
// refusal, where the probe exits with 1 after printing the reason.
TEST_P(ProbeStartTest, StartsOrSaysWhyInOneLine) {
  const StartCase& c = GetParam();
  PtyOptions options;
  options.term = c.term;
  ProbeSession probe(options);
  if (c.starts) {
    EXPECT_TRUE(probe.ready()) << probe.pty().output();
    return;
  }
  const std::optional<int> status = probe.pty().waitExit();
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFEXITED(*status)) << describeStatus(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  // One line, and nothing sent to the terminal besides it.
  const std::string& out = probe.pty().output();
  // With position 0, rfind can match at the start only, which makes this a test for the prefix.
  EXPECT_EQ(out.rfind("probe: ", 0), 0u) << out;
  // The first newline must be the last character, so there is exactly one line. Empty output would
  // pass here, as npos equals 0 - 1, but fails the prefix check above.
  EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
  // The probe opens its log only after the terminal has opened, so a refused start logs nothing.
  EXPECT_TRUE(probe.log().empty());
}

INSTANTIATE_TEST_SUITE_P(Terms, ProbeStartTest,
                         ::testing::Values(StartCase{"Unset", "", true},
                                           StartCase{"Unknown", "no-such-terminal", true},
                                           StartCase{"Linux", "linux", true},
                                           StartCase{"Dumb", "dumb", false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ProbeRestoreTest, WithoutATerminalSaysSoInOneLine) {
  const PipeRunResult run =
      runWithPipes({ProbeSession::program()}, "xterm-256color", kDefaultWaitMs);
  // Checked before the status, which would otherwise be that of the kill after the deadline.
  ASSERT_TRUE(run.finished);
  ASSERT_TRUE(WIFEXITED(run.status)) << describeStatus(run.status);
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  EXPECT_EQ(run.err.rfind("probe: ", 0), 0u) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  // Pipes keep the two streams apart, so here the message is also shown to go to standard error
  // alone.
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace quorlane::testing
