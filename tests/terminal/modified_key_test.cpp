// The codes that Shift, Ctrl and Alt make of a key.
#include "terminal/modified_key.h"

#include <gtest/gtest.h>

#include "terminal/input_event.h"

namespace quorlane::testing {
namespace {

// Runs a table of plain key codes and modifier bits through modifiedKey() and compares each result
// with the row's expected code. A code has the key's scan code in its high byte and the character
// in its low byte, so 0x0332 is the key of scan code 3 typing '2'. The rows share no state and may
// stand in any order.
TEST(ModifiedKey, FoldsModifiersAsThePcKeyboard) {
  constexpr std::uint8_t S = kModShift, C = kModCtrl, A = kModAlt;
  struct Row {
    const char* what;
    std::uint16_t plain;
    std::uint8_t modifiers;
    std::uint16_t code;
  };
  // Where a combination has no code of its own, the plain one is expected back, as for Ctrl-1. The
  // Cyrillic rows go by the key: 0x25AB sits on scan code 0x25, the K key, so Ctrl gives 0x250B.
  const Row rows[] = {
      {"no modifier", 0x1E61, 0, 0x1E61},
      {"Shift keeps a character", 0x1E41, S, 0x1E41},
      {"Ctrl wins over Shift on Ins", 0x5200, S | C, 0x0400},
      {"Alt wins over Ctrl on Del", 0x5300, C | A, 0xA300},
      {"right Shift counts as Shift", 0x5300, kModRightShift, 0x0700},
      {"Shift on a grey key keeps its code", 0x4B00, S, 0x4B00},
      {"Ctrl-Home", 0x4700, C, 0x7700},
      {"Ctrl-End", 0x4F00, C, 0x7500},
      {"Ctrl-Up", 0x4800, C, 0x8D00},
      {"Ctrl-Down", 0x5000, C, 0x9100},
      {"Alt-PgDn", 0x5100, A, 0xA100},
      {"Alt-Ins", 0x5200, A, 0xA200},
      {"Shift-F12", 0x8600, S, 0x8800},
      {"Ctrl-F11", 0x8500, C, 0x8900},
      {"Alt-F12", 0x8600, A, 0x8C00},
      {"Alt-2", 0x0332, A, 0x7900},
      {"Alt-Shift-2 (@)", 0x0340, S | A, 0x7900},
      {"Alt-[", 0x1A5B, A, 0x1A00},
      {"Alt-Space", 0x3920, A, 0x3920},
      {"Ctrl-Esc", 0x011B, C, 0x011B},
      {"Ctrl-2", 0x0332, C, 0x0300},
      {"Ctrl-6", 0x0736, C, 0x071E},
      {"Ctrl-minus", 0x0C2D, C, 0x0C1F},
      {"Ctrl-[", 0x1A5B, C, 0x1A1B},
      {"Ctrl-1 has no code of its own", 0x0231, C, 0x0231},
      {"Ctrl-Cyrillic л is Ctrl-K", 0x25AB, C, 0x250B},
      {"Alt-Cyrillic л is Alt-K", 0x25AB, A, 0x2500},
      {"Alt with a character on no key", 0x00C4, A, 0x00C4},
      {"Ctrl-keypad 4 keeps its code", 0x4B34, C, 0x4B34},
  };
  for (const Row& row : rows)
    EXPECT_EQ(modifiedKey(row.plain, row.modifiers), row.code) << row.what;
}

}  // namespace
}  // namespace quorlane::testing
