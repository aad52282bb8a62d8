// Keys of the built program that begin with Esc or are Cyrillic letters, as the terminal sends
// them: Esc and an Alt key joined in one read (a fast typist, a slow link) are two keys, so a
// menu's letter is not chosen; Esc with 08, qterminal's Alt-Backspace, undoes; and т, typed on
// the N key, does not answer the save question, where Alt with it does.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/quorlane_faults.h"
#include "tests/e2e/quorlane_session.h"

namespace quorlane::testing {
namespace {

class QuorlaneEscKeysTest : public ::testing::Test {
 protected:
  // Starts the program on a file whose text is "text" and types "x" at its start, so that the
  // text is changed.
  QuorlaneSession& start() {
    writeFile(dir / "t.txt", "text\r\n");
    session = std::make_unique<QuorlaneSession>(QuorlaneOptions{{"t.txt"}, dir.path(), {}});
    QuorlaneSession& s = *session;
    EXPECT_TRUE(s.waitReady()) << dump(s.screen());
    EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "text"; })) << dump(s.screen());
    s.type("x");
    EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "xtext"; })) << dump(s.screen());
    return s;
  }

  ScratchDirectory dir;
  std::unique_ptr<QuorlaneSession> session;
};

TEST_F(QuorlaneEscKeysTest, EscThenAltLetterInOneReadAreTwoKeys) {
  QuorlaneSession& s = start();
  ASSERT_FALSE(HasFailure());
  s.press("Alt-f");
  ASSERT_TRUE(s.waitForText("Save as...")) << dump(s.screen());
  // Esc closes the File menu's box; Alt-S opens the Search menu. Not Alt-Esc and "s", which
  // would choose Save.
  s.send("\x1b\x1bs");
  EXPECT_TRUE(s.waitFor([&] { return s.shows("Search again") && !s.shows("Save as..."); }))
      << dump(s.screen());
  s.press("Esc");
  s.press("Esc");
  EXPECT_EQ(s.readFile("t.txt"), "text\r\n");
  EXPECT_TRUE(leavesCleanly(s));
}

TEST_F(QuorlaneEscKeysTest, EscWithBackspaceUndoes) {
  QuorlaneSession& s = start();
  ASSERT_FALSE(HasFailure());
  s.send("\x1b\x08");
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "text"; })) << dump(s.screen());
  EXPECT_TRUE(leavesCleanly(s));
}

TEST_F(QuorlaneEscKeysTest, CyrillicLetterAloneDoesNotAnswerTheSaveQuestion) {
  QuorlaneSession& s = start();
  ASSERT_FALSE(HasFailure());
  s.press("Alt-x");
  ASSERT_TRUE(s.waitForText("Сохpанить?")) << dump(s.screen());
  s.type("т");
  s.type("е");
  // Still asking: Esc goes back to the text, which stays changed.
  s.press("Esc");
  EXPECT_TRUE(s.waitFor([&] {
    return !s.shows("Сохpанить?") && s.textLine(0) == "xtext" && s.showsModifiedMark();
  })) << dump(s.screen());
  // Alt with т is Alt-N: No, and the program ends with the file as it was.
  s.press("Alt-x");
  ASSERT_TRUE(s.waitForText("Сохpанить?")) << dump(s.screen());
  s.send("\x1bт");
  EXPECT_TRUE(endsCleanly(s));
  EXPECT_EQ(s.readFile("t.txt"), "text\r\n");
}

}  // namespace
}  // namespace quorlane::testing
