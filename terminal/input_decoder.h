// Turns the bytes a terminal sends into input events: keys as DOS key codes with their
// modifiers, mouse reports, pasted text. It is a pure parser: bytes and their arrival times go
// in, events come out, and what cannot be decided yet (an Esc that may begin a sequence, a
// sequence cut between two reads) waits for more bytes or for the Esc timeout.
//
// It reads the sequences of the xterm family (with their modifier parameters, the SS3 forms,
// Konsole's `ESC O 3 P`, modifyOtherKeys and the CSI u form), of rxvt, tmux and screen, and of
// the Linux console, and the running terminal's own key strings from terminfo. Alt arrives as an
// Esc before the key, or, from a default xterm, as the key's character with bit 7 set (sent as
// UTF-8: Alt-x is U+00F8) until `setMetaSendsEscape(true)` says the terminal was switched to
// Esc prefixes. Mouse reports are SGR (`CSI < b ; x ; y M`) or the legacy `CSI M b x y`;
// bracketed paste becomes one event, however long. Replies the program does not use (focus, cursor
// position, device attributes, control strings: see control_strings.h) and sequences it does not
// know are dropped whole, a sequence with a byte out of its place too (up to its final byte), and
// a sequence broken by a byte that cannot be in one (a control byte, Esc, a UTF-8 byte) is
// dropped up to that byte, which is then read afresh. Keys reported by code count by the key they
// sit on (keyboard_protocol.h). Pending state stays small: an overlong sequence is dropped as it
// comes, and a paste is turned into CP866 text as it comes, kept up to a bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/control_strings.h"
#include "terminal/input_event.h"
#include "terminal/terminfo_keys.h"

namespace quorlane {

struct CodeReport;

class InputDecoder {
 public:
  // The most of a paste's CP866 text that is kept: one byte more than the longest text a view
  // holds (its lengths are 16-bit). A longer paste is handed on cut here, so that it is refused
  // whole as too long rather than taken in part, and one whose end never comes holds no more.
  static constexpr std::size_t kMaxPasteText = 65536;

  // `terminfoKeys`: the running terminal's own key strings (from terminfo) mapped to key codes.
  explicit InputDecoder(TerminfoKeys terminfoKeys = {}, int escapeTimeoutMs = 100);

  // Decodes bytes that arrived at `nowMs`; complete events are appended to `out`.
  void feed(std::string_view bytes, std::uint64_t nowMs, std::vector<InputEvent>& out);
  // Completes what waits for the Esc timeout (a lone Esc, or drops a truncated sequence).
  void expire(std::uint64_t nowMs, std::vector<InputEvent>& out);
  // Milliseconds until expire() has work, or -1 when nothing is pending.
  int msUntilExpiry(std::uint64_t nowMs) const;
  // The bytes held back: an unfinished sequence and the paste not handed on yet.
  std::size_t pendingBytes() const { return pending_.size() + paste_.size() + pasteText_.size(); }

  // On the Linux console keys carry no modifier parameter: this reads the shift state instead.
  // A reader also marks the input as the console's, whose keypad sends `SS3 Q R S l` for
  // / * - + (F2 to F4 elsewhere) and whose Shift-F1 and Shift-F2 send F11 and F12.
  void setShiftStateReader(std::function<std::uint8_t()> reader);
  // True once the terminal sends Esc before an Alt key (xterm after `CSI ? 1036 h`): characters
  // U+0080 to U+00FF are then typed characters, not Alt with the character less 0x80.
  void setMetaSendsEscape(bool on);
  // Who takes the keyboard protocol's answer to `CSI ? u` (`CSI ? flags u`): the one who asked.
  // Without one the answer is dropped as every other reply is.
  void setKeyboardFlagsListener(std::function<void(long flags)> listener);

 private:
  struct KeyPress {
    std::uint16_t plain;     // the key's code before Ctrl and Alt are folded in
    std::uint8_t modifiers;  // kMod* bits
  };
  struct MouseReport;
  struct Step;

  void decode(std::vector<InputEvent>& out);
  void finishPaste(std::vector<InputEvent>& out);
  // Turns the raw bytes of the paste into its text: all of them when `whole`, else all but a
  // tail that may be cut in the middle of a character or of a CR LF.
  void convertPaste(bool whole);
  void applyMouse(const MouseReport& report, std::vector<InputEvent>& out);
  int timeoutMs() const;
  std::uint8_t heldModifiers() const;

  // Each reads one item from the front of `bytes`.
  Step next(std::string_view bytes) const;
  Step escape(std::string_view bytes) const;
  Step character(std::string_view bytes) const;
  Step controlByte(std::uint8_t byte) const;
  Step csi(std::string_view bytes) const;
  Step csiFinal(char prefix, std::string_view parameterText, bool intermediates, char final,
                std::size_t length) const;
  Step ss3(std::string_view bytes) const;
  Step keyReportedByCode(const CodeReport& report, std::size_t length) const;

  TerminfoKeys terminfoKeys_;      // the Esc-led strings, longest first
  bool backspaceIsCtrlH_ = false;  // terminfo says Backspace sends 08
  int escapeTimeoutMs_;
  bool metaSendsEscape_ = false;
  std::function<std::uint8_t()> shiftStateReader_;
  std::function<void(long)> keyboardFlagsListener_;

  std::string pending_;              // bytes not decoded yet: one unfinished item at most
  std::uint64_t lastInputMs_ = 0;    // when the last bytes arrived
  bool discarding_ = false;          // inside an overlong sequence, dropping it
  ControlStringSkip controlString_;  // inside a control string, dropping it
  bool pasting_ = false;             // between the paste start and end markers
  std::string paste_;                // the raw bytes of the paste not converted yet
  std::string pasteText_;            // the paste's CP866 text so far, kMaxPasteText bytes at most

  std::uint8_t heldButtons_ = 0;      // kButton* bits held now, from the reports so far
  std::uint8_t lastMoveButtons_ = 0;  // buttons of the last mouse event
  std::int16_t lastMouseX_ = -1;      // cell of the last mouse event
  std::int16_t lastMouseY_ = -1;
};

}  // namespace quorlane
