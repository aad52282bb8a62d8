// The built program under input no user means to give: a megabyte of random bytes, pastes
// longer than a text can hold (with and without bracketed paste), and characters the CP866
// screen has no glyph for. The program must stay whole and answer, and a text it cannot take
// must be refused once and left as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <random>
#include <string>

#include "tests/e2e/quorlane_faults.h"
#include "tests/e2e/quorlane_session.h"

namespace quorlane::testing {
namespace {

// The out-of-memory message as far as its first line goes.
constexpr std::string_view kOutOfMemory = "Hе хватает памяти для выполнения";
// How long a long input may take to be worked through at most (a sanitizer build on a busy
// machine): far more than it needs, and still not minutes.
constexpr int kLongInputWaitMs = 60000;

// `count` lines of `width` letters each, each ended by `lineEnd`: Latin letters, or Cyrillic ones
// (two bytes each in UTF-8, one in CP866), as UTF-8 or as CP866.
enum class Letters { Latin, Cyrillic };
std::string lines(int count, int width, std::string_view lineEnd, Letters letters = Letters::Latin,
                  bool asCp866 = false) {
  std::string text;
  for (int line = 0; line < count; ++line) {
    for (int column = 0; column < width; ++column) {
      const int k = (line + column) % 16;
      if (letters == Letters::Latin) {
        text += static_cast<char>('a' + k);
      } else if (asCp866) {
        text += static_cast<char>(0xA0 + k);  // а to п
      } else {
        text += "\xD0";
        text += static_cast<char>(0xB0 + k);
      }
    }
    text += lineEnd;
  }
  return text;
}

class QuorlaneInputFaultsTest : public ::testing::Test {
 protected:
  QuorlaneSession& start(const std::string& bytes,
                         std::vector<std::pair<std::string, std::string>> environment = {}) {
    writeFile(dir / "text.txt", bytes);
    PtyOptions terminal;
    terminal.environment = std::move(environment);
    session =
        std::make_unique<QuorlaneSession>(QuorlaneOptions{{"text.txt"}, dir.path(), terminal});
    EXPECT_TRUE(session->waitReady()) << dump(session->screen());
    return *session;
  }

  ScratchDirectory dir;
  std::unique_ptr<QuorlaneSession> session;
};

// Every byte but Esc, at random: control keys, ASCII, broken and whole UTF-8. (Without Esc no
// function key, Alt key or mouse report can come of it, so the garbage cannot reach the file
// dialogs and the shell and write files under random names anywhere; escape sequences at random
// are the input decoder's own randomized test.)
TEST_F(QuorlaneInputFaultsTest, AMegabyteOfRandomBytesLeavesTheProgramWholeAndAnswering) {
  QuorlaneSession& s = start(lines(20, 30, "\r\n"), {{"SHELL", "/bin/true"}});
  std::mt19937 random(20240601);
  std::string garbage(1 << 20, '\0');
  for (char& byte : garbage) {
    do {
      byte = static_cast<char>(random() & 0xFF);
    } while (byte == '\x1b');
  }
  for (std::size_t at = 0; at < garbage.size(); at += 4096)
    s.send(std::string_view(garbage).substr(at, 4096));
  // Once all of it has been read, a key typed now reaches the program: answered, Alt-X ends it.
  EXPECT_TRUE(leavesCleanly(*session));
  const std::vector<std::string> names = s.fileNames();
  EXPECT_EQ(names, std::vector<std::string>{"text.txt"});
}

struct LongPaste {
  const char* name;
  int lines;        // the paste's lines of 70 letters
  Letters letters;  // of which alphabet
  bool fits;        // whether the text takes it
  bool bracketed;   // sent with bracketed paste (else as typed keys)
};

void PrintTo(const LongPaste& paste, std::ostream* out) {
  *out << paste.name;
}

class QuorlaneLongPasteTest : public QuorlaneInputFaultsTest,
                              public ::testing::WithParamInterface<LongPaste> {};

// A paste the text can take goes in whole; one it cannot take is refused once, with the message,
// and the text stays as it was.
TEST_P(QuorlaneLongPasteTest, GoesInWholeOrIsRefusedOnceLeavingTheText) {
  const LongPaste& paste = GetParam();
  QuorlaneSession& s = start("end\r\n");
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "end"; })) << dump(s.screen());
  if (paste.bracketed) {
    s.paste(lines(paste.lines, 70, "\n", paste.letters));
  } else {
    s.send(lines(paste.lines, 70, "\r", paste.letters));
  }
  if (paste.fits) {
    // The last line pasted stands above the old text, which follows the paste.
    EXPECT_TRUE(
        s.waitFor([&] { return s.indicatorText() == std::to_string(paste.lines + 1) + ":1"; },
                  kLongInputWaitMs))
        << dump(s.screen());
    s.press("F2");
    EXPECT_TRUE(s.waitForFile("text.txt",
                              lines(paste.lines, 70, "\r\n", paste.letters, true) + "end\r\n",
                              kLongInputWaitMs));
    // One change: one undo takes all of it back.
    s.press("Alt-Backspace");
    EXPECT_TRUE(s.waitFor([&] { return s.indicatorText() == "1:1" && s.textLine(0) == "end"; },
                          kLongInputWaitMs))
        << dump(s.screen());
  } else {
    ASSERT_TRUE(s.waitForText(kOutOfMemory, kLongInputWaitMs)) << dump(s.screen());
    s.press("Enter");
    ASSERT_TRUE(s.waitForNoText(kOutOfMemory)) << dump(s.screen());
    // No second message: the next key reaches the text, which is as it was.
    s.type("z");
    EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "zend" && s.indicatorText() == "1:2"; }))
        << dump(s.screen());
    EXPECT_FALSE(s.shows(kOutOfMemory));
    s.press("Backspace");
    s.press("F2");
    EXPECT_TRUE(s.waitForFile("text.txt", "end\r\n"));
  }
  EXPECT_TRUE(leavesCleanly(*session));
}

INSTANTIATE_TEST_SUITE_P(
    Pastes, QuorlaneLongPasteTest,
    ::testing::Values(LongPaste{"BracketedThatFits", 900, Letters::Latin, true, true},
                      LongPaste{"BracketedTooLong", 1000, Letters::Latin, false, true},
                      LongPaste{"BracketedFarTooLong", 4000, Letters::Latin, false, true},
                      // Longer in UTF-8 than any text can be, and yet it fits.
                      LongPaste{"BracketedCyrillicThatFits", 900, Letters::Cyrillic, true, true},
                      LongPaste{"BracketedCyrillicTooLong", 1000, Letters::Cyrillic, false, true},
                      LongPaste{"BracketedCyrillicFarTooLong", 2000, Letters::Cyrillic, false,
                                true},
                      LongPaste{"TypedThatFits", 900, Letters::Latin, true, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// What the CP866 screen cannot show is dropped, typed or pasted; the rest goes in.
TEST_F(QuorlaneInputFaultsTest, CharactersCp866LacksAreDroppedTypedAndPasted) {
  QuorlaneSession& s = start("");
  s.type("a€b😀c中d");
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "abcd"; })) << dump(s.screen());
  s.paste("€x😀yé中zя");
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "abcdxyzя"; })) << dump(s.screen());
  EXPECT_EQ(s.indicatorText(), "1:9");
  s.press("F2");
  EXPECT_TRUE(s.waitForFile("text.txt", "abcdxyz\xEF"));
  EXPECT_TRUE(leavesCleanly(*session));
}

}  // namespace
}  // namespace quorlane::testing
