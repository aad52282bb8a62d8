// Replies of the terminal that arrive without being asked for (after another program's query, or
// late): no report is a key and no control string is typed. The answer the program asks for,
// the keyboard protocol's flags, goes to the one who asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoded_rows.h"
#include "terminal/control_strings.h"
#include "terminal/key_codes.h"

namespace quorlane::testing {
namespace {

using namespace std::string_literals;

constexpr std::uint8_t S = kModShift;
constexpr std::uint8_t C = kModCtrl;
constexpr std::uint8_t A = kModAlt;
const InputEvent kQ = key(0x1071);

TEST(TerminalReplies, ReportsAreNoKeys) {
  expectDecoded({
      {"a cursor position report at the top left", "\x1B[1;1Rq", {kQ}},
      {"Ctrl-F3, the same form with a modifier", "\x1B[1;5R", {key(keyCtrlF(3), C)}},
      {"Shift-F3", "\x1B[1;2R", {key(keyShiftF(3), S)}},
  });
}

TEST(TerminalReplies, ControlStringsAreDroppedWhole) {
  expectDecoded({
      {"OSC 52, the clipboard, ended by BEL", "\x1B]52;c;aGVsbG8=\x07q", {kQ}},
      {"OSC 11, the background, ended by ST", "\x1B]11;rgb:0000/0000/0000\x1B\\q", {kQ}},
      {"OSC 4, a palette entry", "\x1B]4;1;rgb:cdcd/0000/0000\x07q", {kQ}},
      {"OSC l, a window title in UTF-8", "\x1B]lзаголовок\x1B\\q", {kQ}},
      {"an empty OSC", "\x1B]\x1B\\q", {kQ}},
      {"DCS XTGETTCAP", "\x1BP1+r544e=787465726d\x1B\\q", {kQ}},
      {"DCS DECRQSS", "\x1BP1$r0m\x1B\\q", {kQ}},
      {"DA3", "\x1BP!|00000000\x1B\\q", {kQ}},
      {"XTVERSION", "\x1BP>|xterm(379)\x1B\\q", {kQ}},
      {"APC, a kitty graphics answer", "\x1B_Gi=31;OK\x1B\\q", {kQ}},
      {"PM", "\x1B^note\x1B\\q", {kQ}},
      {"SOS", "\x1BXnote\x1B\\q", {kQ}},
      {"two in a row", "\x1B]11;rgb:0/0/0\x07\x1B]10;rgb:f/f/f\x1B\\q", {kQ}},
      {"cancelled by CAN", "\x1B]11;x\x18q", {kQ}},
  });
}

TEST(TerminalReplies, WhatCutsAStringShortIsReadAfresh) {
  expectDecoded({
      {"a cursor key", "\x1B]11;rgb\x1B[A", {key(kKeyUp)}},
      {"Enter", "\x1B]11;rgb\r", {key(kKeyEnter)}},
      {"a paste", "\x1B]11;\x1B[200~ab\x1B[201~", {paste("ab")}},
      {"Alt-x", "\x1BP1$r\x1Bx", {key(keyAlt('x'), A)}},
      {"a string's end and nothing after", "\x1B]11;rgb", {}},
  });
}

TEST(TerminalReplies, AnIntroducerAloneIsAltWithItsKey) {
  expectDecoded({
      {"Alt-]", "\x1B]", {key(0x1B00, A)}},
      {"Shift-Alt-P", "\x1BP", {key(keyAlt('p'), S | A)}},
      {"Shift-Alt-X", "\x1BX", {key(keyAlt('x'), S | A)}},
      {"Alt-] then Enter", "\x1B]\r", {key(0x1B00, A), key(kKeyEnter)}},
      {"Shift-Alt-X then Backspace", "\x1BX\x7F", {key(keyAlt('x'), S | A), key(kKeyBackspace)}},
  });
}

// A string is dropped up to a bound on its length; the bytes after it are read afresh.
TEST(TerminalReplies, AStringEndsAtItsLongest) {
  const std::string stream = "\x1B]"s + std::string(ControlStringSkip::kLongest, 'a') + "bq";
  InputDecoder decoder;
  std::vector<InputEvent> out;
  for (std::size_t at = 0; at < stream.size(); at += 4096)
    decoder.feed(std::string_view(stream).substr(at, 4096), 0, out);
  EXPECT_EQ(describe(out), describe({key(0x3062), kQ}));
}

// A string whose end never comes ends when its bytes stop, and holds nothing meanwhile.
TEST(TerminalReplies, AStringWithoutItsEndEndsAtTheTimeout) {
  InputDecoder decoder;
  std::vector<InputEvent> out;
  decoder.feed("\x1B]52;c;" + std::string(100'000, 'A'), 1000, out);
  EXPECT_LE(decoder.pendingBytes(), 1u);
  EXPECT_GE(decoder.msUntilExpiry(1000), 0);
  decoder.feed("\x1B", 1050, out);
  decoder.expire(1150, out);
  EXPECT_EQ(decoder.msUntilExpiry(1150), -1);
  decoder.feed("q", 2000, out);
  EXPECT_EQ(describe(out), describe({kQ}));
  EXPECT_EQ(decoder.pendingBytes(), 0u);
}

TEST(TerminalReplies, TheKeyboardFlagsGoToWhoAsked) {
  std::vector<long> answers;
  InputDecoder decoder;
  decoder.setKeyboardFlagsListener([&](long flags) { answers.push_back(flags); });
  std::vector<InputEvent> out;
  decoder.feed("\x1B[?5uq\x1B[?0u\x1B[?u", 0, out);
  EXPECT_EQ(describe(out), describe({kQ}));
  EXPECT_EQ(answers, (std::vector<long>{5, 0, 0}));
}

}  // namespace
}  // namespace quorlane::testing
