// The headless terminal: scripted input comes back in order and at once, the clock moves only by
// hand, a resize takes effect when it is delivered, and a flush is what the tests read back.
#include "terminal/headless_terminal.h"

#include <gtest/gtest.h>

#include "terminal/key_codes.h"

namespace quorlane::testing {
namespace {

TEST(HeadlessTerminalTest, DeliversScriptedInputInOrderWithoutWaiting) {
  HeadlessTerminal terminal(80, 25);
  terminal.pushKey(kKeyUp, kModShift);
  terminal.pushMouse(InputKind::MousePress, 3, 4, kButtonLeft, kModCtrl);
  terminal.pushWheel(5, 6, -7);
  terminal.pushPaste("ab\rcd");

  struct Expected {
    InputKind kind;
    std::uint16_t keyCode;
    std::uint8_t modifiers;
    std::uint8_t buttons;
    std::int16_t x, y;
    std::int8_t wheel;
    const char* text;
  };
  const Expected script[] = {
      {InputKind::Key, kKeyUp, kModShift, 0, 0, 0, 0, ""},
      {InputKind::MousePress, 0, kModCtrl, kButtonLeft, 3, 4, 0, ""},
      {InputKind::MouseWheel, 0, 0, 0, 5, 6, -1, ""},  // any upward amount is one step up
      {InputKind::Paste, 0, 0, 0, 0, 0, 0, "ab\rcd"},
  };
  for (const Expected& want : script) {
    ASSERT_TRUE(terminal.inputPending());
    const std::optional<InputEvent> got = terminal.nextEvent(-1);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->kind, want.kind);
    EXPECT_EQ(got->keyCode, want.keyCode);
    EXPECT_EQ(got->modifiers, want.modifiers);
    EXPECT_EQ(got->buttons, want.buttons);
    EXPECT_EQ(got->x, want.x);
    EXPECT_EQ(got->y, want.y);
    EXPECT_EQ(got->wheel, want.wheel);
    EXPECT_EQ(got->text, want.text);
  }
  // Empty: none at once, whatever the timeout, and the clock has not moved.
  EXPECT_FALSE(terminal.nextEvent(-1).has_value());
  EXPECT_FALSE(terminal.nextEvent(500).has_value());
  EXPECT_EQ(terminal.nowMs(), 0u);
  terminal.advance(250);
  terminal.advance(1);
  EXPECT_EQ(terminal.nowMs(), 251u);
}

TEST(HeadlessTerminalTest, ResizeTakesEffectWhenDelivered) {
  HeadlessTerminal terminal(80, 25);
  terminal.pushKey(kKeyEnter);
  terminal.pushResize(1, 1);
  terminal.pushResize(-3, 7);  // a negative size counts as none
  terminal.nextEvent(0);
  EXPECT_EQ(terminal.screen().width(), 80);  // the key came first: nothing changed yet

  std::optional<InputEvent> resize = terminal.nextEvent(0);
  ASSERT_TRUE(resize.has_value());
  EXPECT_EQ(resize->kind, InputKind::Resize);
  EXPECT_EQ(resize->width, 1);
  EXPECT_EQ(resize->height, 1);
  EXPECT_EQ(terminal.screen().width(), 1);
  EXPECT_EQ(terminal.screen().height(), 1);
  EXPECT_EQ(terminal.shown().width(), 1);

  resize = terminal.nextEvent(0);
  ASSERT_TRUE(resize.has_value());
  EXPECT_EQ(resize->width, 0);
  EXPECT_EQ(terminal.screen().width(), 0);
  EXPECT_EQ(terminal.screen().height(), 7);
}

TEST(HeadlessTerminalTest, FlushShowsTheScreenAndCursorOfThatMoment) {
  HeadlessTerminal terminal(4, 2, PaletteKind::Monochrome);
  EXPECT_EQ(terminal.paletteKind(), PaletteKind::Monochrome);
  terminal.screen().at(1, 1) = Cell{'x', 0x1E};
  const CursorState cursor{2, 1, true, CursorShape::Block};
  terminal.setCursor(cursor);
  EXPECT_EQ(terminal.shownCell(1, 1), Cell{});  // not shown before a flush
  terminal.flush();
  terminal.screen().at(1, 1) = Cell{'y', 0x07};  // drawn after the flush: not shown yet
  terminal.setCursor(CursorState{});

  EXPECT_EQ(terminal.flushCount(), 1);
  EXPECT_EQ(terminal.shownCell(1, 1), (Cell{'x', 0x1E}));
  EXPECT_EQ(terminal.shownRow(1), " x  ");
  EXPECT_EQ(terminal.shownCursor(), cursor);

  terminal.suspend();
  terminal.resume();
  EXPECT_EQ(terminal.suspendCount(), 1);
  EXPECT_EQ(terminal.resumeCount(), 1);
}

}  // namespace
}  // namespace quorlane::testing
