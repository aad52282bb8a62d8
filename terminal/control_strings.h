// The terminal's control strings: OSC (`ESC ]`), DCS (`ESC P`), APC (`ESC _`), PM (`ESC ^`) and
// SOS (`ESC X`), each running to BEL or ST (`ESC \`). No key sends one; they are replies to a
// query (a colour, the clipboard, a terminfo capability, a setting, the terminal's name) that
// another program made, or that arrive late, and are dropped whole, so that none is typed as
// text with its BEL as Ctrl-G and its ST as Alt-\. A string ends early at a byte that cannot be
// in one (a control byte, Esc before anything but `\`), which is then read afresh as the key it
// is, and after kLongest bytes, and the decoder ends it when its bytes stop coming.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorlane {

// What the bytes of an Esc-led item make of a control string.
enum class StringOpening {
  NotOne,  // no string: Esc with the character is Alt with it
  Wait,    // the introducer alone so far: a string, or Alt with it when nothing follows in time
  Opens,   // a string begins after its two bytes
};

// `bytes` begins with Esc and one more byte.
StringOpening controlStringOpening(std::string_view bytes);

// Drops the inside of one control string as its bytes come, holding none of them.
class ControlStringSkip {
 public:
  // The most bytes one string may have; those after it are read afresh.
  static constexpr std::size_t kLongest = std::size_t{1} << 20;

  bool open() const { return open_; }
  void begin() {
    open_ = true;
    length_ = 0;
  }
  void end() { open_ = false; }
  // Takes the string's bytes from the front of `bytes` and returns how many it took: up to and
  // with its terminator (then it is no longer open), up to a byte that ends it without being
  // its own, or all of them but an Esc at the end, whose next byte decides.
  std::size_t skip(std::string_view bytes);

 private:
  bool open_ = false;
  std::size_t length_ = 0;  // the bytes of the string taken so far
};

}  // namespace quorlane
