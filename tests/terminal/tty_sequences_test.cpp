// The requests for keys reported by code in the switching sequences: where they are sent, and
// that the way out undoes them in reverse order, the keyboard protocol while the alternate screen
// it was pushed on is still shown.
#include "terminal/tty_sequences.h"

#include <gtest/gtest.h>

#include <string>

namespace quorlane::testing {
namespace {

constexpr std::string_view kModifyOtherKeysOn = "\x1b[>4;1m";
constexpr std::string_view kModifyOtherKeysOff = "\x1b[>4m";
constexpr std::string_view kProtocolQuery = "\x1b[?u";
constexpr std::string_view kProtocolOff = "\x1b[<u";
constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";

bool holds(const std::string& sequence, std::string_view part) {
  return sequence.find(part) != std::string::npos;
}

TEST(TtySequences, KeysByCodeAreAskedForWhereTheyCanReachTheTerminal) {
  const struct {
    const char* what;
    const char* term;
    bool insideScreen;
    bool asked;
  } cases[] = {
      {"xterm", "xterm-256color", false, true},
      {"tmux", "tmux-256color", false, true},
      {"GNU screen", "screen", true, false},
      {"the Linux console", "linux", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalProfile profile = TerminalProfile::xtermDefaults();
    profile.term = c.term;
    profile.insideScreen = c.insideScreen;
    EXPECT_EQ(asksForKeysByCode(profile), c.asked);
    const TtySequences before = ttySequences(profile);
    EXPECT_EQ(holds(before.enter, kModifyOtherKeysOn), c.asked);
    EXPECT_EQ(holds(before.leave, kModifyOtherKeysOff), c.asked);
    EXPECT_EQ(holds(before.enter, kProtocolQuery), c.asked);
    EXPECT_FALSE(holds(before.enter, kKeyboardProtocolOn));
    EXPECT_FALSE(holds(before.leave, kProtocolOff));
    if (!c.asked) continue;
    // Once the terminal answered: turned on instead of asked about, off before the alternate
    // screen goes.
    const TtySequences after = ttySequences(profile, true);
    EXPECT_FALSE(holds(after.enter, kProtocolQuery));
    ASSERT_TRUE(holds(after.enter, kKeyboardProtocolOn));
    EXPECT_GT(after.enter.find(kKeyboardProtocolOn), after.enter.find("\x1b[?1049h"));
    ASSERT_TRUE(holds(after.leave, kProtocolOff));
    EXPECT_LT(after.leave.find(kProtocolOff), after.leave.find(kLeaveAlternateScreen));
  }
}

}  // namespace
}  // namespace quorlane::testing
