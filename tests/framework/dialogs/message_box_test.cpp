// Message boxes: titles and buttons by option bits, the formatted text, the answers, the two
// placements.
#include "framework/dialogs/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/windows/desktop.h"
#include "system/cp866.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/golden_screen.h"

namespace quorlane::testing {
namespace {

class MessageBoxTest : public FrameworkFixture {
 protected:
  // Runs the box with `keys` queued; the screen read afterwards is the one the last key met.
  std::uint16_t run(const std::vector<std::uint16_t>& keys, std::string_view text,
                    std::string_view param, std::uint16_t options) {
    for (auto k : keys) terminal.pushKey(k);
    return messageBox(*app.desktop, text, {param}, options);
  }
  bool rowHas(int y, std::string_view part) const { return row(y).find(part) != std::string::npos; }
};

TEST_F(MessageBoxTest, AnswersByButton) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> keys;
    std::uint16_t options;
    std::uint16_t answer;
  };
  const std::vector<Case> cases = {
      {"EscCancels", {kKeyEsc}, 0x0B02, CmdCancel},
      {"EnterTakesTheFirstButton", {kKeyEnter}, 0x0B02, CmdYes},
      {"LoneHotLetterNo", {'n'}, 0x0B02, CmdNo},
      {"CyrillicLetterOnTheNKeyAnswersNothing", {0x31E2, kKeyEsc}, 0x0B02, CmdCancel},
      {"CyrillicLetterOnTheYKeyAnswersNothing", {0x15AD, kKeyEsc}, 0x0B02, CmdCancel},
      {"CyrillicLetterWithoutItsKeyAnswersNothing", {0x00E2, kKeyEsc}, 0x0B02, CmdCancel},
      {"AltHotLetterYes", {keyAlt('Y')}, 0x0B02, CmdYes},
      {"TabToCancelThenEnter", {kKeyTab, kKeyTab, kKeyEnter}, 0x0B02, CmdCancel},
      {"OkBox", {'k'}, 0x0401, CmdOk},
      {"EscEvenWithoutCancelButton", {'x', kKeyEsc}, 0x0400, CmdCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.keys, "text", "", c.options), c.answer);
  }
}

TEST_F(MessageBoxTest, InformationBoxWithYesNoCancelAndTheNameFilledIn) {
  // The file name holds "%": it is shown as it is.
  ASSERT_EQ(run({kKeyEsc}, "%s файл был изменен. Сохpанить?"_cp866, "/tmp/100%d.txt", 0x0B02),
            CmdCancel);
  // 40 by 9 in the middle of the desktop (rows 1 to 23): columns 20 to 59, rows 8 to 16.
  const int top = 1 + (23 - 9) / 2;
  const ScreenBuffer& screen = terminal.shown();
  EXPECT_TRUE(screenShows(screen, 20, top, {{"╔"}}));  // the double-line frame's corners
  EXPECT_TRUE(screenShows(screen, 59, top, {{"╗"}}));
  EXPECT_TRUE(screenShows(screen, 20, top + 8, {{"╚"}}));
  EXPECT_TRUE(rowHas(top, std::string(" ") + std::string("Информация"_cp866) + " "));
  // The text from column 3 of the box (T), wrapped at its width of 35.
  EXPECT_TRUE(screenShows(screen, 23, top + 2,
                          {{"/tmp/100%d.txt файл был изменен.   ", "T"}, {"Сохpанить"}},
                          {{'T', 0x70}}));
  // Three buttons of 10 columns, 2 apart, centred, on the third row from the bottom: Y the
  // focused default button's hot letter, F its face, P the other buttons, plain.
  const int buttons = top + 6;
  EXPECT_TRUE(screenShows(screen, 23, buttons,
                          {{"   Yes   ▄     No    ▄    Суксь  ▄", "   YF        P"}},
                          {{'Y', 0x2E}, {'F', 0x2F}, {'P', 0x20}}));
}

TEST_F(MessageBoxTest, LongTextWrapsInsideTheBoxAndAnEmptyOneLeavesItBlank) {
  const std::string path = "/" + std::string(40, 'd') + "/file.txt";  // wider than the box
  struct Case {
    const char* name;
    std::string text;
    std::string param;
    std::vector<std::string> rows;  // the four text rows, 35 columns each
  };
  const std::string blank(35, ' ');
  const auto pad = [](std::string_view t) {
    return std::string(t) + std::string(35 - t.size(), ' ');
  };
  const std::vector<Case> cases = {
      {"Empty", "", "", {blank, blank, blank, blank}},
      {"EmptyParameter", "%s", "", {blank, blank, blank, blank}},
      // A word wider than the box is cut at the width and goes on in the next row.
      {"LongNameWraps",
       std::string("Ошибка чтения %s."_cp866),
       path,
       {pad("Ошибка чтения"_cp866), path.substr(0, 35), pad(path.substr(35) + "."), blank}},
      // More than four rows: the rest is not shown, and the buttons stay clear.
      {"TooLongIsCut",
       "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen "
       "sixteen "
       "seventeen eighteen nineteen twenty",
       "",
       {pad("one two three four five six seven"), pad("eight nine ten eleven twelve"),
        pad("thirteen fourteen fifteen sixteen"), pad("seventeen eighteen nineteen twenty")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(run({kKeyEsc}, c.text, c.param, 0x0401), CmdCancel);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(row(10 + i).substr(23, 35), c.rows[static_cast<std::size_t>(i)]) << i;
    EXPECT_TRUE(screenShows(terminal.shown(), 35, 14, {{"   OK    ▄"}}));
  }
}

TEST_F(MessageBoxTest, TitlesByType) {
  const std::vector<std::pair<std::uint16_t, std::string_view>> types = {
      {0x0400, "Внимание"_cp866},
      {0x0401, "Ошибка"_cp866},
      {0x0402, "Информация"_cp866},
      {0x0403, "Подпись"_cp866}};
  for (const auto& [options, title] : types) {
    SCOPED_TRACE(options);
    run({kKeyEsc}, "x", "", options);
    EXPECT_TRUE(rowHas(8, std::string(" ") + std::string(title) + " "));
    // One button, O~K~, in the middle.
    EXPECT_TRUE(screenShows(terminal.shown(), 35, 14, {{"   OK    ▄"}}));
  }
}

TEST_F(MessageBoxTest, PlacedFormStandsAtTheGivenBounds) {
  terminal.pushKey(kKeyEsc);
  EXPECT_EQ(messageBoxRect(*app.desktop, {20, 14, 60, 21}, "Бyдем заменять?"_cp866, {}, 0x0B02),
            CmdCancel);
  // Desktop rows 14 to 20 are screen rows 15 to 21.
  EXPECT_EQ(cell(20, 15).ch, 0xC9);
  EXPECT_EQ(cell(59, 21).ch, 0xBC);
  EXPECT_EQ(row(17).substr(23, 15), std::string("Бyдем заменять?"_cp866));
  EXPECT_EQ(row(19).substr(23, 9), "   Yes   ");
  EXPECT_EQ(cell(20, 14).ch, 0xB0);  // the desktop above is untouched
}

}  // namespace
}  // namespace quorlane::testing
