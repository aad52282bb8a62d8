#include "terminal/terminfo_keys.h"

#include <array>
#include <string_view>

#include "terminal/input_event.h"
#include "terminal/key_codes.h"

// term.h defines a macro for every capability name; it comes last so none of them meets the
// names above.
#include <curses.h>
#include <term.h>

namespace quorlane {
namespace {

struct Capability {
  const char* name;
  std::uint16_t keyCode;
  std::uint8_t modifiers;
};

// clang-format off
constexpr std::array<Capability, 38> kCapabilities = {{
    {"kcuu1", kKeyUp, 0},      {"kcud1", kKeyDown, 0},       {"kcub1", kKeyLeft, 0},
    {"kcuf1", kKeyRight, 0},   {"khome", kKeyHome, 0},       {"kend", kKeyEnd, 0},
    {"kpp", kKeyPgUp, 0},      {"knp", kKeyPgDn, 0},         {"kich1", kKeyIns, 0},
    {"kdch1", kKeyDel, 0},     {"kbs", kKeyBackspace, 0},    {"kcbt", kKeyTab, kModShift},
    {"kent", kKeyEnter, 0},    {"kri", kKeyUp, kModShift},   {"kind", kKeyDown, kModShift},
    {"kLFT", kKeyLeft, kModShift}, {"kRIT", kKeyRight, kModShift},
    {"kHOM", kKeyHome, kModShift}, {"kEND", kKeyEnd, kModShift},
    {"kPRV", kKeyPgUp, kModShift}, {"kNXT", kKeyPgDn, kModShift},
    {"kIC", kKeyIns, kModShift},   {"kDC", kKeyDel, kModShift},
    {"kf1", keyF(1), 0},   {"kf2", keyF(2), 0},   {"kf3", keyF(3), 0},   {"kf4", keyF(4), 0},
    {"kf5", keyF(5), 0},   {"kf6", keyF(6), 0},   {"kf7", keyF(7), 0},   {"kf8", keyF(8), 0},
    {"kf9", keyF(9), 0},   {"kf10", keyF(10), 0}, {"kf11", keyF(11), 0}, {"kf12", keyF(12), 0},
    // Terminals disagree on what kf13 and up are (Shift-F1 in xterm, Shift-F3 on the Linux
    // console), so only these two of the shifted forms are taken.
    {"kUP", kKeyUp, kModShift}, {"kDN", kKeyDown, kModShift},
    {"kb2", kKeyKeypadCentre, 0},
}};
// clang-format on

constexpr std::size_t kShortestSequence = 3;

}  // namespace

TerminfoKeys loadTerminfoKeys() {
  TerminfoKeys keys;
  if (cur_term == nullptr) return keys;
  for (const Capability& capability : kCapabilities) {
    const char* value = tigetstr(capability.name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) continue;
    const std::string_view sequence(value);
    const bool isBackspace = capability.keyCode == kKeyBackspace;
    if (sequence.empty() || (!isBackspace && sequence.size() < kShortestSequence)) continue;
    // Under application keypad mode the centre key sends SS3 u like its neighbours send their
    // SS3 digit forms; the decoder's keypad table gives all ten the same Num Lock codes.
    if (capability.keyCode == kKeyKeypadCentre && sequence.starts_with("\x1bO")) continue;
    keys.push_back({std::string(sequence), capability.keyCode, capability.modifiers});
  }
  return keys;
}

}  // namespace quorlane
