// The byte sequences of xterm's mouse reports and pastes.
#include "tests/e2e/xterm_input.h"

namespace quorlane::testing {

namespace {

// SGR reports count cells from 1, so a press at x 4, y 2 gives "0;5;3" before its final M.
std::string mouseReport(int button, Point at, char end) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(at.x + 1) + ";" +
         std::to_string(at.y + 1) + end;
}

}  // namespace

std::string mousePress(Point at) {
  return mouseReport(0, at, 'M');
}
std::string mouseDrag(Point at) {
  // 32 is the motion flag, added to button 0, the left one.
  return mouseReport(32, at, 'M');
}
std::string mouseRelease(Point at) {
  return mouseReport(0, at, 'm');
}
std::string mouseWheel(Point at, bool down) {
  return mouseReport(down ? 65 : 64, at, 'M');
}

std::string bracketedPaste(std::string_view text) {
  std::string bytes = "\x1b[200~";
  // A CR already in the text stays, so CR LF would go out as two CRs.
  for (const char ch : text) bytes += ch == '\n' ? '\r' : ch;
  return bytes + "\x1b[201~";
}

}  // namespace quorlane::testing
