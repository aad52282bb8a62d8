// The built program with keys reported by code, as terminals send them once it asked: kitty's
// keyboard protocol (the harness answers the query as such a terminal does, since libvterm does
// not speak it), xterm's modifyOtherKeys and tmux's extended keys. Ctrl-K B and the other Ctrl
// and Alt keys work with the Russian layout active; every mode is put back on every way out; and
// replies of the terminal that nobody asked for are neither keys nor text.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <utility>

#include "tests/e2e/quorlane_session.h"

namespace quorlane::testing {
namespace {

constexpr std::string_view kProtocolQuery = "\x1b[?u";
constexpr std::string_view kProtocolAnswer = "\x1b[?0u";
constexpr std::string_view kProtocolPush = "\x1b[>5u";
constexpr std::string_view kModifyOtherKeys = "\x1b[>4;1m";

// How a terminal reports a key held with a modifier: the character the layout gives (a Cyrillic
// letter) and the Latin letter on the same key.
struct ReportingTerminal {
  const char* name;
  bool speaksTheProtocol;  // answers the keyboard protocol's query
  std::string (*report)(char32_t character, char base, int modifier);
};

std::string kittyReport(char32_t character, char base, int modifier) {
  return "\x1b[" + std::to_string(character) + "::" + std::to_string(int{base}) + ";" +
         std::to_string(modifier) + "u";
}
std::string xtermReport(char32_t character, char /*base*/, int modifier) {
  return "\x1b[27;" + std::to_string(modifier) + ";" + std::to_string(character) + "~";
}
std::string tmuxReport(char32_t character, char /*base*/, int modifier) {
  return "\x1b[" + std::to_string(character) + ";" + std::to_string(modifier) + "u";
}

const ReportingTerminal kTerminals[] = {
    {"KittyProtocol", true, kittyReport},
    {"XtermModifyOtherKeys", false, xtermReport},
    {"TmuxExtendedKeys", false, tmuxReport},
};

void PrintTo(const ReportingTerminal& terminal, std::ostream* out) {
  *out << terminal.name;
}

constexpr int kCtrl = 5;
constexpr int kAlt = 3;

std::size_t count(const std::string& text, std::string_view part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class QuorlaneKeysByCodeTest : public ::testing::Test {
 protected:
  QuorlaneSession& start(PtyOptions terminal = {}) {
    writeFile(dir / "text.txt", "abcdef\r\n");
    session = std::make_unique<QuorlaneSession>(
        QuorlaneOptions{{"text.txt"}, dir.path(), std::move(terminal)});
    EXPECT_TRUE(session->waitReady()) << dump(session->screen());
    EXPECT_TRUE(session->waitFor([&] { return session->textLine(0) == "abcdef"; }))
        << dump(session->screen());
    return *session;
  }
  // Answers the protocol's query as its terminals do, and waits for the program to turn it on.
  ::testing::AssertionResult answerTheQuery() {
    QuorlaneSession& s = *session;
    if (!s.waitFor([&] { return s.pty().output().find(kProtocolQuery) != std::string::npos; }))
      return ::testing::AssertionFailure() << "the keyboard protocol was not asked about";
    s.send(kProtocolAnswer);
    if (!s.waitFor([&] { return s.pty().output().find(kProtocolPush) != std::string::npos; }))
      return ::testing::AssertionFailure() << "the keyboard protocol was not turned on";
    return ::testing::AssertionSuccess();
  }

  ScratchDirectory dir;
  std::unique_ptr<QuorlaneSession> session;
};

class QuorlaneRussianLayoutTest : public QuorlaneKeysByCodeTest,
                                  public ::testing::WithParamInterface<ReportingTerminal> {};

// On the Russian layout: Ctrl-K Ctrl-B (Ctrl with л and и) starts a block, two Rights mark "ab",
// Ctrl-K Ctrl-Y (л and н) cuts it, F2 saves, and Alt-X (Alt with ч) leaves.
TEST_P(QuorlaneRussianLayoutTest, CtrlKBAndAltXWork) {
  const ReportingTerminal& terminal = GetParam();
  QuorlaneSession& s = start();
  if (terminal.speaksTheProtocol) {
    ASSERT_TRUE(answerTheQuery());
  } else {
    EXPECT_NE(s.pty().output().find(kModifyOtherKeys), std::string::npos)
        << "modifyOtherKeys was not asked for";
  }
  s.send(terminal.report(U'л', 'k', kCtrl) + terminal.report(U'и', 'b', kCtrl));
  s.press("Right");
  s.press("Right");
  s.send(terminal.report(U'л', 'k', kCtrl) + terminal.report(U'н', 'y', kCtrl));
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "cdef"; })) << dump(s.screen());
  s.press("F2");
  EXPECT_TRUE(s.waitForFile("text.txt", "cdef\r\n"));
  s.send(terminal.report(U'ч', 'x', kAlt));
  const std::optional<int> status = s.waitExit();
  ASSERT_TRUE(status.has_value()) << "still running" << dump(s.screen());
  EXPECT_TRUE(exitedWith(*status, 0)) << describeStatus(*status);
  EXPECT_TRUE(s.terminalGivenBack());
}

INSTANTIATE_TEST_SUITE_P(Terminals, QuorlaneRussianLayoutTest, ::testing::ValuesIn(kTerminals),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Stopped, the program pops the protocol and resets modifyOtherKeys; continued, it turns both on
// again; killed by a crash, it puts them back once more.
TEST_F(QuorlaneKeysByCodeTest, TheModesArePutBackOnEveryWayOut) {
  QuorlaneSession& s = start();
  ASSERT_TRUE(answerTheQuery());
  s.signal(SIGTSTP);
  ASSERT_TRUE(s.pty().waitStopped()) << "not stopped";
  EXPECT_TRUE(s.terminalGivenBack());
  s.signal(SIGCONT);
  EXPECT_TRUE(s.waitFor([&] {
    return count(s.pty().output(), kProtocolPush) == 2 &&
           count(s.pty().output(), kModifyOtherKeys) == 2;
  })) << "not turned on again";
  EXPECT_EQ(count(s.pty().output(), kProtocolQuery), 1u) << "asked again once answered";
  s.signal(SIGSEGV);
  const std::optional<int> status = s.waitExit();
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_TRUE(s.terminalGivenBack());
}

// A cursor position report at the top left (F3's bytes with the modifier 1) and a clipboard
// reply arrive unasked: no file dialog opens and nothing of them is typed.
TEST_F(QuorlaneKeysByCodeTest, StrayRepliesAreNeitherKeysNorText) {
  QuorlaneSession& s = start();
  s.send("\x1b[1;1R\x1b]52;c;aGVsbG8=\x07\x1bP1$r0m\x1b\\");
  s.type("x");
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "xabcdef"; })) << dump(s.screen());
}

// Inside tmux the request for Esc before Alt keys reaches tmux, not the xterm around it, which
// keeps sending Alt as the key's character with bit 7 set: Alt-Backspace (U+00FF) undoes a typed
// letter, and after a save Alt-x (U+00F8) leaves.
TEST_F(QuorlaneKeysByCodeTest, InsideTmuxAltFromADefaultXtermWorks) {
  PtyOptions terminal;
  terminal.term = "tmux-256color";
  terminal.environment = {{"TMUX", "/tmp/tmux-0/default,4242,0"}};
  QuorlaneSession& s = start(terminal);
  s.type("x");
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "xabcdef"; })) << dump(s.screen());
  s.send("\xC3\xBF");
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "abcdef"; })) << dump(s.screen());
  s.press("F2");
  EXPECT_TRUE(s.waitForFile("text.txt", "abcdef\r\n"));
  s.send("\xC3\xB8");
  const std::optional<int> status = s.waitExit();
  ASSERT_TRUE(status.has_value()) << "still running" << dump(s.screen());
  EXPECT_TRUE(exitedWith(*status, 0)) << describeStatus(*status);
}

}  // namespace
}  // namespace quorlane::testing
