// The one hot-letter rule that menus and dialog controls share: which key presses call the
// letter a text marks with tildes.
#include "framework/core/hot_key.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "terminal/input_event.h"
#include "terminal/key_codes.h"
#include "tests/framework/menu_test_views.h"

namespace quorlane::testing {
namespace {

// Each row goes straight through hotKey, which takes the marked letter from the text, and
// hotKeyPressed, which judges the press against it; no view or program state is set up.
TEST(HotKey, WhichPressesCallTheLetter) {
  struct Case {
    const char* name;
    std::string_view text;
    std::uint16_t key;
    // Kept apart from the key code because either can rule a press out: keyCtrl('o') fails even
    // with 0 here, and typed('o') fails once this is kModCtrl.
    std::uint8_t modifiers;
    // Whether the letter counts without Alt. With false, typed('n') no longer calls "~N~o", but
    // keyAlt('n') with kModAlt still does.
    bool alone;
    bool calls;
  };
  const Case cases[] = {
      {"lower case", "~O~pen", typed('o'), 0, true, true},
      {"upper case", "~O~pen", typed('O'), 0, true, true},
      {"hot letter inside the text", "S~a~ve as", typed('a'), 0, true, true},
      {"a letter that came without its key", "~N~o", 'n', 0, true, true},
      {"Cyrillic letter on the letter's key", "~N~o", 0x31E2, 0, true, false},
      {"Cyrillic capital on the letter's key", "~N~o", 0x3192, kModShift, true, false},
      {"Cyrillic letter with no key", "~N~o", 0x00E2, 0, true, false},
      {"Cyrillic letter on another key", "~N~o", 0x14A5, 0, true, false},
      {"bare letter where it is not allowed", "~N~o", typed('n'), 0, false, false},
      {"Cyrillic letter where it is not allowed", "~N~o", 0x31E2, 0, false, false},
      {"Alt with the letter where the bare one is not allowed", "~N~o", keyAlt('n'), kModAlt, false,
       true},
      {"Alt with the letter", "~O~pen", keyAlt('o'), kModAlt, true, true},
      {"Ctrl with the letter's key", "~O~pen", keyCtrl('o'), kModCtrl, true, false},
      {"Ctrl with the letter's key, no modifier reported", "~O~pen", keyCtrl('o'), 0, true, false},
      {"the letter with Ctrl held", "~O~pen", typed('o'), kModCtrl, true, false},
      {"another letter", "~O~pen", typed('p'), 0, true, false},
      {"a function key", "~O~pen", keyF(3), 0, true, false},
      {"text without a hot letter", "Open", typed('o'), 0, true, false},
      {"a doubled tilde marks no letter", "100~~ done", 0x297E, 0, true, false},
  };
  for (const Case& c : cases) {
    // A new event for each row, so no key code or modifier carries over from the row before.
    KeyEvent key;
    key.keyCode = c.key;
    key.modifiers = c.modifiers;
    // A mismatch doesn't stop the loop, so the row's name is needed to tell which press failed.
    EXPECT_EQ(hotKeyPressed(key, hotKey(c.text), c.alone), c.calls) << c.name;
  }
}

}  // namespace
}  // namespace quorlane::testing
