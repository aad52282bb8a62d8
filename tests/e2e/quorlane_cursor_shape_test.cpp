// The cursor's shape after the built program ends: the editor sets it (an underline while
// inserting), and every way out puts back the terminal's own, also where the terminfo entry has
// no `Se` to say how (rxvt, mlterm, GNU screen); a run that never showed a cursor sets nothing
// and resets nothing.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/e2e/quorlane_faults.h"
#include "tests/e2e/quorlane_session.h"

namespace quorlane::testing {
namespace {

constexpr std::string_view kShapeReset = "\x1b[0 q";

struct ShapeCase {
  const char* name;
  const char* term;
  int signal;  // 0: ends by Alt-X
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
  *out << c.name;
}

class QuorlaneCursorShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(QuorlaneCursorShapeTest, TheTerminalsOwnShapeComesBack) {
  const ShapeCase& c = GetParam();
  ScratchDirectory dir;
  writeFile(dir / "draft.txt", "text\r\n");
  PtyOptions terminal;
  terminal.term = c.term;
  QuorlaneSession s({{"draft.txt"}, dir.path(), terminal});
  ASSERT_TRUE(s.waitReady()) << dump(s.screen());
  ASSERT_TRUE(s.waitFor([&] {
    return s.textLine(0) == "text" && s.screen().cursorLook() == CursorLook::Underline;
  })) << dump(s.screen());

  if (c.signal != 0) {
    s.signal(c.signal);
    const std::optional<int> status = s.waitExit();
    ASSERT_TRUE(status.has_value()) << "still running" << dump(s.screen());
    EXPECT_TRUE(s.terminalGivenBack());
  } else {
    s.press("Alt-x");
    EXPECT_TRUE(endsCleanly(s));
  }
  EXPECT_EQ(s.screen().cursorLook(), CursorLook::Block);
  EXPECT_NE(s.pty().output().find(kShapeReset), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Terminals, QuorlaneCursorShapeTest,
                         ::testing::Values(ShapeCase{"RxvtLeaving", "rxvt-unicode-256color", 0},
                                           ShapeCase{"MltermLeaving", "mlterm", 0},
                                           ShapeCase{"ScreenLeaving", "screen", 0},
                                           ShapeCase{"RxvtTerminated", "rxvt-unicode-256color",
                                                     SIGTERM},
                                           ShapeCase{"XtermLeaving", "xterm-256color", 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// With no window open the cursor is never shown, so its shape is never set nor reset.
TEST(QuorlaneCursorShapeTest, ARunWithoutACursorResetsNothing) {
  PtyOptions terminal;
  terminal.term = "rxvt-unicode-256color";
  QuorlaneSession s({{}, {}, terminal});
  ASSERT_TRUE(s.waitReady()) << dump(s.screen());
  s.press("Alt-x");
  EXPECT_TRUE(endsCleanly(s));
  EXPECT_EQ(s.pty().output().find(kShapeReset), std::string::npos);
}

}  // namespace
}  // namespace quorlane::testing
