// The model terminal's insert, delete, region, index and cursor-save sequences, as xterm carries
// them out: the encoder's tests are only as good as the model's likeness to the real terminals
// (the end-to-end tests hold libvterm to the same behaviour).
#include "terminal_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlane::testing {
namespace {

// The glyphs of row y, as ASCII.
std::string row(const TerminalModel& model, int y, int width) {
  std::string text;
  for (int x = 0; x < width; ++x) text.push_back(static_cast<char>(model.at(x, y).glyph));
  return text;
}

// DECSC and DECRC: ESC 7 and ESC 8.
const std::string kSave = "\0337";
const std::string kRestore = "\0338";

// Four rows of five letters, then the cursor home.
constexpr std::string_view kLetters = "abcde\r\nfghij\r\nklmno\r\npqrst\x1b[H";

TEST(TerminalModel, EditsAndScrollsAsXtermDoes) {
  const struct {
    const char* what;
    std::string bytes;  // after the letters
    std::vector<std::string> rows;
    int x;
    int y;
  } cases[] = {
      {"ICH opens blanks at the cursor, which stays",
       "\x1b[C\x1b[2@",
       {"a  bc", "fghij", "klmno", "pqrst"},
       1,
       0},
      {"ICH of more than the row holds",
       "\x1b[1;4H\x1b[9@",
       {"abc  ", "fghij", "klmno", "pqrst"},
       3,
       0},
      {"DCH pulls the rest in from the right",
       "\x1b[2;2H\x1b[2P",
       {"abcde", "fij  ", "klmno", "pqrst"},
       1,
       1},
      {"IL pushes the rows below down, to the first column",
       "\x1b[2;3H\x1b[L",
       {"abcde", "     ", "fghij", "klmno"},
       0,
       1},
      {"DL pulls the rows below up",
       "\x1b[2;3H\x1b[2M",
       {"abcde", "pqrst", "     ", "     "},
       0,
       1},
      {"a region puts the cursor home",
       "\x1b[2;3H\x1b[2;3r",
       {"abcde", "fghij", "klmno", "pqrst"},
       0,
       0},
      {"IL within the region",
       "\x1b[2;3r\x1b[2;2H\x1b[L",
       {"abcde", "     ", "fghij", "pqrst"},
       0,
       1},
      {"DL within the region",
       "\x1b[2;3r\x1b[2;2H\x1b[M",
       {"abcde", "klmno", "     ", "pqrst"},
       0,
       1},
      {"LF at the region's bottom scrolls the region",
       "\x1b[2;3r\x1b[3;4H\n",
       {"abcde", "klmno", "     ", "pqrst"},
       3,
       2},
      {"RI at the region's top scrolls it down",
       "\x1b[2;3r\x1b[2;4H\x1bM",
       {"abcde", "     ", "fghij", "pqrst"},
       3,
       1},
      {"LF at the bottom of the whole screen scrolls it",
       "\x1b[4;1H\n",
       {"fghij", "klmno", "pqrst", "     "},
       0,
       3},
      {"RI above the region's top moves up",
       "\x1b[2;3r\x1b[4;2H\x1bM",
       {"abcde", "fghij", "klmno", "pqrst"},
       1,
       2},
      {"the cursor saved and restored",
       "\x1b[2;3H" + kSave + "\x1b[4;5HZ" + kRestore + "Y",
       {"abcde", "fgYij", "klmno", "pqrsZ"},
       3,
       1},
      {"restored without a save: home",
       "\x1b[3;3H" + kRestore + "X",
       {"Xbcde", "fghij", "klmno", "pqrst"},
       1,
       0},
  };
  for (const auto& c : cases) {
    TerminalModel model(5, 4);
    ASSERT_TRUE(model.feed(kLetters)) << model.error();
    ASSERT_TRUE(model.feed(c.bytes)) << c.what << ": " << model.error();
    for (int y = 0; y < 4; ++y) EXPECT_EQ(row(model, y, 5), c.rows[y]) << c.what << ", row " << y;
    EXPECT_EQ(model.cursorX(), c.x) << c.what;
    EXPECT_EQ(model.cursorY(), c.y) << c.what;
  }
}

TEST(TerminalModel, WhatTheEncoderNeverSendsIsAFault) {
  for (const std::string bytes : {"\x1b[3;2r", "\x1b[1;5r", "\x1b[2;3r\x1b[4;1H\x1b[L",
                                  "\x1b[2;3r\x1b[H\x1b[M", "\x1b[2;3r\x1b[4;1H\n", "\0339"}) {
    TerminalModel model(5, 4);
    EXPECT_FALSE(model.feed(bytes)) << bytes;
  }
}

TEST(TerminalModel, TheSavedCursorKeepsItsRendition) {
  TerminalModel model(5, 2);
  ASSERT_TRUE(model.feed("\x1b[31;44m" + kSave + "\x1b[32;41;1m\x1b[2;5Hb" + kRestore + "a"))
      << model.error();
  Rendition red;
  red.foreground = SgrColor::ansi(1);
  red.background = SgrColor::ansi(4);
  EXPECT_EQ(model.at(0, 0).sgr, red);
  EXPECT_EQ(model.at(4, 1).sgr.flags, Rendition::kBold);
}

TEST(TerminalModel, OpenedCellsTakeTheBackgroundOnlyWithBackgroundErase) {
  for (const bool backgroundErase : {true, false}) {
    TerminalModel model(4, 3, false, backgroundErase);
    ASSERT_TRUE(model.feed("abcd\x1b[31;42;7m\x1b[H\x1b[@\x1b[2;1H\x1b[L\x1b[3;2H\x1b[P"))
        << model.error();
    Rendition blank;
    if (backgroundErase) blank.background = SgrColor::ansi(2);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{2, 1}, std::pair{3, 2}})
      EXPECT_EQ(model.at(x, y).sgr, blank)
          << x << "," << y << " background erase " << backgroundErase;
  }
}

}  // namespace
}  // namespace quorlane::testing
