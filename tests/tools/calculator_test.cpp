// The calculator: key sequences and what the display then shows, typed on the keyboard and
// clicked on the buttons of an inactive calculator; the dialog's layout and colours; Esc and
// Enter never ending the dialog; a paste typed as keys; calculators keeping their own state;
// and a calculator the object heap has no room for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "framework/controls/button.h"
#include "framework/windows/frame.h"
#include "system/object_heap.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/golden_screen.h"
#include "tools/calculator_dialog.h"
#include "tools/calculator_display.h"

namespace quorlane::testing {
namespace {

struct KeyCase {
  std::string_view keys;   // as typed: \b Backspace, \x1b Esc, \r Enter, \t Tab, \xF1 ё
  std::string_view shown;  // what the display shows then, its sign included
};

constexpr KeyCase kCases[] = {
    {"", "0"},
    {"000", "0"},
    {"07", "7"},
    {".", "0."},
    {".5", "0.5"},
    {"1234567890123456", "123456789012345"},  // the 16th character is dropped
    {"12345678901234.5", "12345678901234."},
    {"1.2.3", "1.23"},
    {"1/3=", "0.3333333333"},
    {"2/3=", "0.6666666667"},
    {"7/2=", "3.5"},
    {"0.1+0.2=", "0.3"},
    {"10-15=", "-5"},
    {"2*.5=", "1"},
    {"123456789012345+0=", "123456789010000"},  // 11 significant digits
    {"99999999999.5+0=", "100000000000"},       // rounding carries into a twelfth digit
    {"1/3=*3=", "0.9999999999"},                // the operand is the value shown
    {"999999999999999+1=", "Error"},
    {"5/0=", "Error"},
    {"5/0=7+.=\b\xF1", "Error"},  // after Error nothing but C acts
    {"5/0=C", "0"},
    {"5/0=c", "0"},
    {"5/0=C2+3=", "5"},
    {"12\b", "1"},
    {"1\b", "0"},
    {"12\x1b", "1"},
    {"2+3=\b", "0"},  // a delete after a result starts a new number
    {"2+3=\x1b"
     "4",
     "4"},
    {"5\xF1", "-5"},
    {"5\xF1\xF1", "5"},
    {"3_", "-3"},
    {"\xF1", "-0"},
    {"5\xF1"
     "3",
     "-53"},  // the sign stays while typing on
    {"2+3=\xF1"
     "4",
     "4"},                       // a new number starts positive
    {"2+3=\xF1", "-5"},          // the sign key negates a result
    {"2+3=\xF1+1=", "-4"},       // and the next operator takes the negated value
    {"0-0.00000000001=", "-0"},  // a negative result that rounds to zero
    {"123456789012345\xF1", "-123456789012345"},
    {"3++4=", "7"},  // a second operator replaces the first
    {"2+3=", "5"},
    {"2+3==", "5"},  // = does not repeat the operation
    {"2+3\r", "5"},  // Enter is =
    {"2+3\r\r", "5"},
    {"200+10%", "220"},
    {"200-10%", "180"},
    {"200*10%", "20"},
    {"200/10%", "2000"},
    {"50%", "50"},
    {"200+10%+5=", "225"},
    {"12\t3", "123"},  // keys that mean nothing are used up all the same
};

// The display's 18 cells for `shown`: right-aligned, with the last column blank.
std::string displayRow(std::string_view shown) {
  return std::string(17 - shown.size(), ' ') + std::string(shown) + " ";
}

// The characters of the cases that stand for a key other than themselves: its name in failure
// messages, and the key it is typed with (ё is typed as its own character code).
struct NamedKey {
  char ch;
  const char* name;
  std::uint16_t keyCode;
};
constexpr NamedKey kNamedKeys[] = {
    {'\b', "<BS>", kKeyBackspace}, {'\x1b', "<Esc>", kKeyEsc}, {'\r', "<Enter>", kKeyEnter},
    {'\t', "<Tab>", kKeyTab},      {'\xF1', "<ё>", 0xF1},
};

const NamedKey* namedKey(char ch) {
  for (const NamedKey& named : kNamedKeys)
    if (named.ch == ch) return &named;
  return nullptr;
}

// `keys` with the control characters named, for failure messages.
std::string describe(std::string_view keys) {
  std::string out;
  for (char ch : keys) {
    if (const NamedKey* named = namedKey(ch))
      out += named->name;
    else
      out += ch;
  }
  return out;
}

std::uint16_t keyCodeOf(char ch) {
  const NamedKey* named = namedKey(ch);
  return named != nullptr ? named->keyCode : static_cast<std::uint8_t>(ch);
}

// The buttons' captions in the order of the grid, row by row.
constexpr std::string_view kGrid =
    "C\x1B%\xF1"
    "789/"
    "456*"
    "123-"
    "0.=+";

// The button that stands for `ch`, or -1 when none does.
int buttonOf(char ch) {
  const std::size_t at = kGrid.find(ch);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool clickable(std::string_view keys) {
  for (char ch : keys)
    if (buttonOf(ch) < 0) return false;
  return true;
}

// The dialog's top-left corner on the screen (the desktop starts on row 1), and the display's.
constexpr Point kDialogAt{5, 4};
constexpr Point kDisplayAt{kDialogAt.x + 3, kDialogAt.y + 2};

class CalculatorTest : public FrameworkFixture {
 protected:
  CalculatorDialog* open() {
    auto* dialog = static_cast<CalculatorDialog*>(
        app.insertWindow(std::unique_ptr<CalculatorDialog>(new CalculatorDialog)));
    app.flushScreen();
    return dialog;
  }
  std::string shown() const { return text(kDisplayAt.x, kDisplayAt.y, 18); }
  // Clicks the face of button i of the calculator at its first place.
  void press(int i) { click(kDialogAt.x + (i % 4) * 5 + 3, kDialogAt.y + (i / 4) * 2 + 4); }
};

TEST_F(CalculatorTest, KeySequencesShowTheirResults) {
  for (const KeyCase& c : kCases) {
    CalculatorDialog* calculator = open();
    ASSERT_NE(calculator, nullptr);
    for (char ch : c.keys) terminal.pushKey(keyCodeOf(ch));
    drain();
    EXPECT_EQ(shown(), displayRow(c.shown)) << describe(c.keys);
    app.desktop->destroy(calculator);
  }
}

TEST_F(CalculatorTest, ClicksOnTheButtonsOfAnInactiveCalculator) {
  int run = 0;
  for (const KeyCase& c : kCases) {
    if (c.keys.empty() || !clickable(c.keys)) continue;
    ++run;
    CalculatorDialog* calculator = open();
    ASSERT_NE(calculator, nullptr);
    auto* other = new Window({40, 2, 70, 12}, "", 0);
    app.desktop->insert(other);
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      // Every other press lands on a calculator that is not the active window: that press
      // activates it and presses the button at once.
      if (i % 2 == 0) other->select();
      ASSERT_FALSE(i % 2 == 0 && calculator->getState(StateActive));
      press(buttonOf(c.keys[i]));
      ASSERT_TRUE(calculator->getState(StateActive));
    }
    EXPECT_EQ(shown(), displayRow(c.shown)) << describe(c.keys);
    // The buttons never took the focus: the display has the keyboard.
    EXPECT_TRUE(calculator->display->getState(StateFocused)) << describe(c.keys);
    app.desktop->destroy(other);
    app.desktop->destroy(calculator);
  }
  EXPECT_GT(run, 30);
}

TEST_F(CalculatorTest, TheDialogShowsItsGridAndTheDisplay) {
  open();
  // d: the display's white on blue; b: the dialog; f: the button faces; s: their shadows.
  const ColourKey colours{{'d', 0x1F}, {'b', 0x7F}, {'f', 0x20}, {'s', 0x70}};
  const std::string_view buttonRow = "bbffffsffffsffffsffffsbb";
  const std::string_view shadowRow = "bbssssssssssssssssssssbb";
  EXPECT_TRUE(screenShows(terminal.shown(), kDialogAt.x, kDialogAt.y,
                          {
                              {"╔═[■] Калькулятор ═════╗"},
                              {"║                      ║", "bbbbbbbbbbbbbbbbbbbbbbbb"},
                              {"║                  0   ║", "bbbddddddddddddddddddbbb"},
                              {"║                      ║", "bbbbbbbbbbbbbbbbbbbbbbbb"},
                              {"║  C  ▄ ←  ▄ %  ▄ ё  ▄ ║", buttonRow},
                              {"║  ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ║", shadowRow},
                              {"║  7  ▄ 8  ▄ 9  ▄ /  ▄ ║", buttonRow},
                              {"║  ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ║", shadowRow},
                              {"║  4  ▄ 5  ▄ 6  ▄ *  ▄ ║", buttonRow},
                              {"║  ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ║", shadowRow},
                              {"║  1  ▄ 2  ▄ 3  ▄ -  ▄ ║", buttonRow},
                              {"║  ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ║", shadowRow},
                              {"║  0  ▄ .  ▄ =  ▄ +  ▄ ║", buttonRow},
                              {"║  ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ║", shadowRow},
                              {"╚══════════════════════╝"},
                          },
                          colours));
}

TEST_F(CalculatorTest, EscAndEnterNeverEndTheDialogEvenRunModally) {
  auto* calculator = new CalculatorDialog;
  for (std::uint16_t key : {std::uint16_t{'1'}, std::uint16_t{'2'}, kKeyEsc, kKeyEnter})
    terminal.pushKey(key);
  // Once every key is handled the test ends the loop itself; Esc or Enter would have ended it
  // first, with cancel or with a default button's command.
  app.idleHook = [&] {
    if (!terminal.inputPending()) calculator->endModal(CmdOk);
  };
  EXPECT_EQ(app.desktop->execView(calculator), CmdOk);
  EXPECT_EQ(calculator->display->numberText, "1");
  delete calculator;
}

TEST_F(CalculatorTest, APasteIsTypedKeyByKey) {
  open();
  terminal.pushPaste("12+3\r");
  drain();
  EXPECT_EQ(shown(), displayRow("15"));
}

TEST_F(CalculatorTest, EachCalculatorKeepsItsOwnState) {
  CalculatorDialog* first = open();
  for (char ch : std::string_view("12+")) terminal.pushKey(keyCodeOf(ch));
  drain();
  CalculatorDialog* second = open();
  second->moveTo(40, 3);
  for (char ch : std::string_view("7")) terminal.pushKey(keyCodeOf(ch));
  drain();
  EXPECT_EQ(text(43, 6, 18), displayRow("7"));
  // Back to the first, which still waits for its second operand.
  first->select();
  for (char ch : std::string_view("3=")) terminal.pushKey(keyCodeOf(ch));
  drain();
  EXPECT_EQ(shown(), displayRow("15"));
  EXPECT_EQ(text(43, 6, 18), displayRow("7"));
}

TEST(CalculatorHeap, ACalculatorWithoutRoomForAllItsPartsIsRefused) {
  FrameworkHarness h;
  const std::size_t before = objectHeap().freeBytes();
  // Room for the dialog, its frame and two buttons, not for the rest.
  const std::size_t room =
      sizeof(CalculatorDialog) + sizeof(Frame) + 2 * sizeof(Button) + 6 * ObjectHeap::kParagraph;
  void* filler = objectHeap().allocate(before - room);
  ASSERT_NE(filler, nullptr);
  auto* calculator = new CalculatorDialog;
  ASSERT_NE(calculator, nullptr);
  EXPECT_LT(calculator->buttonsMade, CalculatorDialog::kButtonCount);
  EXPECT_FALSE(calculator->valid(CmdValidityCheck));
  EXPECT_EQ(h.app.insertWindow(std::unique_ptr<CalculatorDialog>(calculator)),
            nullptr);  // refused and destroyed
  objectHeap().release(filler);
  EXPECT_EQ(objectHeap().freeBytes(), before);
}

}  // namespace
}  // namespace quorlane::testing
