#include "framework/core/hot_key.h"

#include "terminal/input_event.h"
#include "terminal/key_codes.h"

namespace quorlane {

namespace {

std::uint8_t upperLatin(std::uint8_t ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<std::uint8_t>(ch - 'a' + 'A') : ch;
}

}  // namespace

std::uint8_t hotKey(std::string_view text) {
  const std::size_t tilde = text.find('~');
  if (tilde == std::string_view::npos || tilde + 1 >= text.size() || text[tilde + 1] == '~')
    return 0;
  return upperLatin(static_cast<std::uint8_t>(text[tilde + 1]));
}

bool hotKeyPressed(const KeyEvent& key, std::uint8_t hot, bool alone) {
  if (hot == 0) return false;
  const std::uint8_t scan = letterScanCode(static_cast<char>(hot));
  // Alt with the letter: the letter's key with no character, whatever the layout.
  if (scan != 0 && key.keyCode == keyAlt(static_cast<char>(hot))) return true;
  const std::uint8_t ch = key.charCode();
  // Control characters (Ctrl with a letter's key among them) and chords call nothing.
  if (!alone || ch < 0x20 || (key.modifiers & (kModAlt | kModCtrl))) return false;
  // The bare letter by its character alone: a Cyrillic letter typed on the letter's key is text,
  // not the Latin letter (т on N must not answer No).
  return upperLatin(ch) == hot;
}

}  // namespace quorlane
