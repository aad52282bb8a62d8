// The key encoder the tests share (tests/support/xterm_keys.h), in the two settings its callers
// use: as the programs switch xterm on (the end-to-end tests) and as the editor's key scripts
// set it. The bytes are those each kind of test sent with an encoder of its own before.
#include "tests/support/xterm_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/editor/key_script.h"

namespace quorlane::testing {
namespace {

struct KeyCase {
  const char* key;
  std::string bytes;
};

TEST(XtermKeys, AsTheProgramsSwitchTheTerminalOn) {
  const KeyCase cases[] = {
      {"F3", "\x1bOR"},
      {"F5", "\x1b[15~"},
      {"Shift-F6", "\x1b[17;2~"},
      {"Alt-F4", "\x1b[1;3S"},
      {"Up", "\x1bOA"},
      {"End", "\x1bOF"},
      {"Ctrl-Shift-Left", "\x1b[1;6D"},
      {"Shift-PgDn", "\x1b[6;2~"},
      {"Alt-w", "\x1bw"},
      {"Alt-Shift-x", "\x1bX"},
      {"Shift-x", "X"},
      {"Ctrl-K", "\x0b"},
      {"Ctrl-[", "\x1b"},
      {"Ctrl-1", ""},  // no control character
      {"Enter", "\r"},
      {"Esc", "\x1b"},
      {"Shift-Tab", "\x1b[Z"},
      {"Ctrl-Backspace", "\x08"},
      {"Ctrl-Space", std::string(1, '\0')},
      {"Alt-Enter", "\x1b\r"},
      {"Shift-Enter", ""},  // xterm sends nothing of its own for it
      {"PrintScreen", ""},  // no such key
  };
  for (const KeyCase& c : cases) EXPECT_EQ(xtermKey(c.key), c.bytes) << c.key;
}

TEST(XtermKeys, AsTheKeyScriptsSetTheTerminal) {
  const KeyCase cases[] = {
      {"Up", "\x1b[A"},
      {"Home", "\x1b[H"},
      {"F1", "\x1bOP"},
      {"Alt-F1", "\x1b[1;3P"},
      {"Shift-Del", "\x1b[3;2~"},
      {"Ctrl-Shift-PgDn", "\x1b[6;6~"},
      {"Ctrl-K", "\x1b[107;5u"},
      {"Ctrl-M", "\x1b[109;5u"},  // told from Enter
      {"Ctrl-Enter", "\x1b[13;5u"},
      {"Shift-Tab", "\x1b[9;2u"},
      {"Alt-x", "\x1b[120;3u"},
      {"Backspace", "\x7f"},
      {"Esc", "\x1b"},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(xtermKey(c.key, kScriptModes), c.bytes) << c.key;
}

}  // namespace
}  // namespace quorlane::testing
