// The byte sequences of xterm's keys, mouse reports and pastes.
#include "tests/e2e/xterm_input.h"

#include <array>

namespace quorlane::testing {

namespace {

// How a named key is sent: the final byte of its SS3 or CSI 1;m form, or the number of its
// CSI n ~ form.
struct KeyForm {
  std::string_view name;
  char final;  // SS3 final (F1 to F4, cursor keys, Home, End), or 0
  int number;  // CSI number ~ (F5 to F12, Ins, Del, PgUp, PgDn), or 0
};

constexpr std::array kKeyForms = {
    KeyForm{"F1", 'P', 0},   KeyForm{"F2", 'Q', 0},   KeyForm{"F3", 'R', 0},
    KeyForm{"F4", 'S', 0},   KeyForm{"F5", 0, 15},    KeyForm{"F6", 0, 17},
    KeyForm{"F7", 0, 18},    KeyForm{"F8", 0, 19},    KeyForm{"F9", 0, 20},
    KeyForm{"F10", 0, 21},   KeyForm{"F11", 0, 23},   KeyForm{"F12", 0, 24},
    KeyForm{"Up", 'A', 0},   KeyForm{"Down", 'B', 0}, KeyForm{"Right", 'C', 0},
    KeyForm{"Left", 'D', 0}, KeyForm{"Home", 'H', 0}, KeyForm{"End", 'F', 0},
    KeyForm{"Ins", 0, 2},    KeyForm{"Del", 0, 3},    KeyForm{"PgUp", 0, 5},
    KeyForm{"PgDn", 0, 6},
};

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
  // xterm's modifier parameter: 1 plus 1 for Shift, 2 for Alt, 4 for Ctrl.
  int parameter() const { return 1 + (shift ? 1 : 0) + (alt ? 2 : 0) + (ctrl ? 4 : 0); }
  bool any() const { return shift || alt || ctrl; }
};

// Takes the modifier prefixes off `name`.
Modifiers takeModifiers(std::string_view& name) {
  Modifiers mods;
  for (;;) {
    if (name.size() > 6 && name.substr(0, 6) == "Shift-") {
      mods.shift = true;
      name.remove_prefix(6);
    } else if (name.size() > 5 && name.substr(0, 5) == "Ctrl-") {
      mods.ctrl = true;
      name.remove_prefix(5);
    } else if (name.size() > 4 && name.substr(0, 4) == "Alt-") {
      mods.alt = true;
      name.remove_prefix(4);
    } else {
      return mods;
    }
  }
}

std::string functionKey(const KeyForm& form, Modifiers mods) {
  const std::string parameter = mods.any() ? ";" + std::to_string(mods.parameter()) : "";
  if (form.number != 0) return "\x1b[" + std::to_string(form.number) + parameter + "~";
  // Unmodified, the cursor keys come in their application form, which the programs switch on.
  if (!mods.any()) return std::string("\x1bO") + form.final;
  return "\x1b[1" + parameter + form.final;
}

// The keys that send one character, Alt adding an Esc in front.
std::string characterKey(std::string_view name, Modifiers mods) {
  std::string bytes;
  if (name == "Enter") {
    bytes = "\r";
  } else if (name == "Esc") {
    bytes = "\x1b";
  } else if (name == "Tab") {
    if (mods.shift) return mods.alt || mods.ctrl ? "" : "\x1b[Z";
    bytes = "\t";
  } else if (name == "Backspace") {
    bytes = mods.ctrl ? "\x08" : "\x7f";
  } else if (name == "Space") {
    bytes = mods.ctrl ? std::string(1, '\0') : " ";
  } else if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7f) {
    char ch = name[0];
    if (mods.ctrl) {
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
      if (ch < '@' || ch > '_') return "";
      ch = static_cast<char>(ch & 0x1f);
    } else if (mods.shift && ch >= 'a' && ch <= 'z') {
      ch = static_cast<char>(ch - 'a' + 'A');
    }
    bytes = std::string(1, ch);
  } else {
    return "";
  }
  if (mods.shift && name != "Tab" && name.size() != 1) return "";
  return mods.alt ? "\x1b" + bytes : bytes;
}

std::string mouseReport(int button, Point at, char end) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(at.x + 1) + ";" +
         std::to_string(at.y + 1) + end;
}

}  // namespace

std::string xtermKey(std::string_view name) {
  const Modifiers mods = takeModifiers(name);
  for (const KeyForm& form : kKeyForms)
    if (form.name == name) return functionKey(form, mods);
  return characterKey(name, mods);
}

std::string mousePress(Point at) {
  return mouseReport(0, at, 'M');
}
std::string mouseDrag(Point at) {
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
  for (const char ch : text) bytes += ch == '\n' ? '\r' : ch;
  return bytes + "\x1b[201~";
}

}  // namespace quorlane::testing
