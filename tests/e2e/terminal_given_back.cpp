// Reading back whether a program gave its terminal back.
#include "tests/e2e/terminal_given_back.h"

#include <string_view>

#include "tests/e2e/keyboard_modes_given_back.h"
#include "tests/e2e/virtual_screen.h"

namespace quorlane::testing {

namespace {

// Whether the private mode `mode` ("?2004") is off by the bytes written: never set, or reset
// after the last time it was set.
bool modeLeftOff(const std::string& out, std::string_view mode) {
  const std::string on = "\x1b[" + std::string(mode) + "h";
  const std::string off = "\x1b[" + std::string(mode) + "l";
  const std::size_t lastOn = out.rfind(on);
  if (lastOn == std::string::npos) return true;
  const std::size_t lastOff = out.rfind(off);
  return lastOff != std::string::npos && lastOff > lastOn;
}

// Whether a row of the main screen holds the shell's notice, which a program may leave there
// when it hands the terminal to a shell.
bool shellNotice(const std::string& row) {
  return row.rfind("Type EXIT to return...", 0) == 0;
}

// What of the program is left on a terminal of that size without an alternate screen, where what
// the program drew stays unless it cleared the screen on its way out; empty when nothing is.
std::string leftOnTheScreen(const std::string& out, int columns, int rows) {
  VirtualScreen plain(columns, rows, false);
  // In pieces: the emulator takes a long input on its stack.
  for (std::size_t at = 0; at < out.size(); at += 4096)
    plain.feed(std::string_view(out).substr(at, 4096));
  for (int y = 0; y < plain.rows(); ++y) {
    const std::string row = plain.rowText(y);
    // The program's own last words run on to the end (they start where the cursor was left).
    if (row.find("quorlane: ") != std::string::npos) break;
    if (row.empty() || shellNotice(row)) continue;
    return " row " + std::to_string(y) + " left on the screen: \"" + row + "\";";
  }
  return {};
}

}  // namespace

bool metaSendsEscapeAfter(const std::string& out, bool usersSetting) {
  constexpr std::string_view kLead = "\x1b[?1036";
  bool current = usersSetting;
  bool saved = usersSetting;
  for (std::size_t at = out.find(kLead); at != std::string::npos; at = out.find(kLead, at + 1)) {
    const std::size_t final = at + kLead.size();
    if (final >= out.size()) break;
    if (out[final] == 'h') current = true;
    if (out[final] == 'l') current = false;
    if (out[final] == 's') saved = current;
    if (out[final] == 'r') current = saved;
  }
  return current;
}

::testing::AssertionResult terminalGivenBack(PtySession& pty, bool emptied) {
  std::string wrong;
  const VirtualScreen& screen = pty.screen();
  if (screen.alternateScreen()) wrong += " the alternate screen is still shown;";
  if (!screen.cursorVisible()) wrong += " the cursor is hidden;";
  if (screen.mouseMode() != MouseMode::Off) wrong += " the mouse still reports;";
  if (!screen.penIsPlain()) wrong += " the colours are not the terminal's own;";
  const std::string& out = pty.output();
  for (const char* mode : {"?2004", "?1002", "?1006", "?1000", "?1003"})
    if (!modeLeftOff(out, mode)) wrong += std::string(" mode ") + mode + " left on;";
  if (out.rfind("\x1b[?7l") != std::string::npos &&
      !(out.rfind("\x1b[?7h") > out.rfind("\x1b[?7l")))
    wrong += " auto-wrap left off;";
  for (const bool usersSetting : {false, true})
    if (metaSendsEscapeAfter(out, usersSetting) != usersSetting)
      wrong += std::string(" metaSendsEscape not given back (was ") +
               (usersSetting ? "on" : "off") + ");";
  wrong += keyboardModesLeftOn(out);
  if (emptied) wrong += leftOnTheScreen(out, screen.columns(), screen.rows());
  if (wrong.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "not given back:" << wrong;
}

}  // namespace quorlane::testing
