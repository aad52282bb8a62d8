// The key strings read from the terminfo entries installed here.
#include "terminal/terminfo_keys.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "terminal/input_event.h"

// Last: term.h defines a macro for every capability name.
#include <curses.h>
#include <term.h>

namespace quorlane::testing {
namespace {

// Loads the keys of `name`, then frees the entry again.
TerminfoKeys keysOf(const char* name) {
  int error = 0;
  // With an error pointer given, setupterm returns on failure instead of ending the process. A
  // missing entry then yields no keys.
  if (setupterm(name, -1, &error) != OK) return {};
  TerminfoKeys keys = loadTerminfoKeys();
  // The pointer is kept because set_curterm(nullptr) clears cur_term, and del_curterm still needs
  // the entry. The keys are read first, while it is current.
  TERMINAL* entry = cur_term;
  set_curterm(nullptr);
  del_curterm(entry);
  return keys;
}

bool has(const TerminfoKeys& keys, const TerminfoKey& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}
// Matches the bytes alone, so expecting false rules the sequence out under whatever key code or
// modifiers.
bool hasSequence(const TerminfoKeys& keys, std::string_view sequence) {
  return std::any_of(keys.begin(), keys.end(),
                     [&](const TerminfoKey& key) { return key.sequence == sequence; });
}

TEST(TerminfoKeys, NothingBeforeSetupterm) {
  // Holds only while no entry is current, which is why keysOf unloads what it loads.
  EXPECT_TRUE(loadTerminfoKeys().empty());
}

TEST(TerminfoKeys, LinuxConsole) {
  const TerminfoKeys keys = keysOf("linux");
  // Stops here if the entry is missing: on an empty list the absence checks below would pass
  // without testing anything.
  ASSERT_FALSE(keys.empty());
  EXPECT_TRUE(has(keys, {"\x1B[[A", 0x3B00, 0}));
  EXPECT_TRUE(has(keys, {"\x1B[[E", 0x3F00, 0}));
  EXPECT_TRUE(has(keys, {"\x1B[1~", 0x4700, 0}));
  EXPECT_TRUE(has(keys, {"\x1B[4~", 0x4F00, 0}));
  EXPECT_TRUE(has(keys, {"\x1B[G", 0x4C00, 0}));
  EXPECT_TRUE(has(keys, {"\x7F", 0x0E08, 0}));
  EXPECT_FALSE(hasSequence(keys, "\x1B\t")) << "ESC Tab is the console's Alt-Tab";
  EXPECT_FALSE(hasSequence(keys, "\x1B[M")) << "the mouse prefix is no key";
  EXPECT_FALSE(hasSequence(keys, "\x1B[25~")) << "kf13 means different keys in each terminal";
}

TEST(TerminfoKeys, ShiftedKeysOfRxvt) {
  const TerminfoKeys keys = keysOf("rxvt");
  ASSERT_FALSE(keys.empty());
  EXPECT_TRUE(has(keys, {"\x1B[3$", 0x5300, kModShift}));
  EXPECT_TRUE(has(keys, {"\x1B[d", 0x4B00, kModShift}));
  EXPECT_TRUE(has(keys, {"\x1B[7~", 0x4700, 0}));
  EXPECT_TRUE(has(keys, {"\x1B[Z", 0x0F09, kModShift}));
}

TEST(TerminfoKeys, XtermInKeypadTransmitMode) {
  const TerminfoKeys keys = keysOf("xterm-256color");
  EXPECT_TRUE(has(keys, {"\x1BOP", 0x3B00, 0}));
  EXPECT_TRUE(has(keys, {"\x1BOH", 0x4700, 0}));
  // Shift is kept apart from the key code: rxvt's "\x1B[d" above gives the same 0x4B00 with
  // kModShift.
  EXPECT_TRUE(has(keys, {"\x1B[1;2D", 0x4B00, kModShift}));
  EXPECT_FALSE(hasSequence(keys, "\x1BOu"))
      << "keypad 5 under keypad mode is one of the keypad digits, not the Num Lock-off centre";
}

}  // namespace
}  // namespace quorlane::testing
