// The model terminal's erase, insert, delete, region and index sequences, as xterm carries them
// out: the encoder's tests are only as good as the model's likeness to the real
// terminals (the end-to-end tests hold libvterm to the same behaviour).
#include "terminal_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlane::testing {
namespace {

// The glyphs of row y, as ASCII.
std::string row(const TerminalModel& model, int y, int width) {
  // Narrowing the glyph to char is lossless here because the tests that use this print ASCII
  // letters and blanks.
  std::string text;
  for (int x = 0; x < width; ++x) text.push_back(static_cast<char>(model.at(x, y).glyph));
  return text;
}

// Four rows of five letters, then the cursor home.
constexpr std::string_view kLetters = "abcde\r\nfghij\r\nklmno\r\npqrst\x1b[H";

// The sequences count rows and columns from 1 with the row first, while the expected x and y count
// from 0: ESC[2;3H stands for x = 2, y = 1. The expected cursor matters as much as the text, since
// ICH and ECH leave it in place while IL and DL send it to the first column.
TEST(TerminalModel, EditsAndScrollsAsXtermDoes) {
  const struct {
    const char* what;
    std::string bytes;  // after the letters
    std::vector<std::string> rows;
    int x;
    int y;
  } cases[] = {
      {"ECH blanks cells from the cursor, which stays",
       "\x1b[2;2H\x1b[2X",
       {"abcde", "f  ij", "klmno", "pqrst"},
       1,
       1},
      {"ECH of one by default", "\x1b[3;3H\x1b[X", {"abcde", "fghij", "kl no", "pqrst"}, 2, 2},
      {"ECH of more than the row holds",
       "\x1b[1;4H\x1b[9X",
       {"abc  ", "fghij", "klmno", "pqrst"},
       3,
       0},
      {"EL blanks the rest of the row",
       "\x1b[2;3H\x1b[K",
       {"abcde", "fg   ", "klmno", "pqrst"},
       2,
       1},
      {"EL at the last column", "\x1b[4;5H\x1b[0K", {"abcde", "fghij", "klmno", "pqrs "}, 4, 3},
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
  };
  for (const auto& c : cases) {
    // A new model for each case keeps a region or cursor left by one from reaching the next. The
    // letters fill the last column of every row, but the carriage returns and the final cursor
    // home clear the pending wrap, so the edits start without it.
    TerminalModel model(5, 4);
    ASSERT_TRUE(model.feed(kLetters)) << model.error();
    ASSERT_TRUE(model.feed(c.bytes)) << c.what << ": " << model.error();
    // All four rows are compared, so a region edit that touched a row outside its bounds would
    // show.
    for (int y = 0; y < 4; ++y) EXPECT_EQ(row(model, y, 5), c.rows[y]) << c.what << ", row " << y;
    EXPECT_EQ(model.cursorX(), c.x) << c.what;
    EXPECT_EQ(model.cursorY(), c.y) << c.what;
  }
}

// In each string the earlier sequences are valid and set the scene; the last one is the fault.
// They cover inverted and oversized regions, line edits and a line feed outside the region,
// unsupported escapes, partial erases, and erases with a wrap pending. The octal \033 is used
// before a digit because a hexadecimal escape would swallow the digit.
TEST(TerminalModel, WhatTheEncoderNeverSendsIsAFault) {
  for (const std::string bytes :
       {"\x1b[3;2r", "\x1b[1;5r", "\x1b[2;3r\x1b[4;1H\x1b[L", "\x1b[2;3r\x1b[H\x1b[M",
        "\x1b[2;3r\x1b[4;1H\n", "\0337", "\0338", "\0339", "\x1b[1K", "\x1b[2K", "\x1b[J",
        "\x1b[1;5HZ\x1b[X", "\x1b[1;5HZ\x1b[K"}) {
    TerminalModel model(5, 4);
    EXPECT_FALSE(model.feed(bytes)) << bytes;
  }
}

// Erased and opened cells: blanks in the colours in force without the attributes, or in the
// default colours.
TEST(TerminalModel, ErasedCellsTakeTheColoursOnlyWithBackgroundErase) {
  for (const bool backgroundErase : {true, false}) {
    SCOPED_TRACE(backgroundErase ? "background erase" : "no background erase");
    TerminalModel model(5, 4, false, backgroundErase);
    // Each edit opens cells at a known place: ICH at (0,0), IL across row 1, DCH at the end of row
    // 2, ECH at columns 1 and 2 of row 3, and EL at its last column. IL has by then pushed "klmno"
    // down to row 3.
    ASSERT_TRUE(model.feed(std::string(kLetters) +
                           "\x1b[31;42;7;1;4m\x1b[@\x1b[2;1H\x1b[L\x1b[3;2H\x1b[P\x1b[4;2H\x1b[2X"
                           "\x1b[4;5H\x1b[K"))
        << model.error();
    // The flags stay at their defaults, so the comparison also proves that reverse, bold and
    // underline were not carried into the blanks. Codes 31 and 42 map to colours 1 and 2.
    Rendition blank;
    if (backgroundErase) {
      blank.foreground = SgrColor::ansi(1);
      blank.background = SgrColor::ansi(2);
    }
    const std::pair<int, int> erased[] = {{0, 0}, {2, 1}, {4, 2}, {1, 3}, {2, 3}, {4, 3}};
    for (const auto& [x, y] : erased) {
      EXPECT_EQ(model.at(x, y).sgr, blank) << x << "," << y;
      EXPECT_EQ(model.at(x, y).glyph, U' ') << x << "," << y;
    }
    // Shows that ECH stopped after two cells: "klmno" has become "k  n" plus the blank left by EL.
    EXPECT_EQ(model.at(3, 3).glyph, U'n');  // after the erased characters
    // The SGR state persists between feeds, so the full erase must give the same blank in all
    // twenty cells.
    ASSERT_TRUE(model.feed("\x1b[2J")) << model.error();
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(model.at(x, y).sgr, blank) << x << "," << y;
  }
}

}  // namespace
}  // namespace quorlane::testing
