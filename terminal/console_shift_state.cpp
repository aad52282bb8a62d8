/*
 * Asks the kernel which modifier keys are down and translates its byte into kMod* bits, once as a
 * probe and then afresh on each call of the returned reader.
 */
#include "terminal/console_shift_state.h"

#include <sys/ioctl.h>

#include <optional>

#include "terminal/input_event.h"

namespace quorlane {
namespace {

constexpr char kGetShiftState = 6;  // the TIOCLINUX subcode that returns the shift state

std::optional<std::uint8_t> readShiftState(int fd) {
  char request = kGetShiftState;  // the kernel writes the state over the subcode
  if (::ioctl(fd, TIOCLINUX, &request) != 0) return std::nullopt;
  return static_cast<std::uint8_t>(request);
}

}  // namespace

std::uint8_t modifiersFromConsoleShiftState(std::uint8_t shiftState) {
  std::uint8_t modifiers = 0;
  // A Shift without a side counts as the left one, so 0x01 and 0x10 give the same result.
  if (shiftState & 0x01) modifiers |= kModLeftShift;
  if (shiftState & 0x10) modifiers |= kModLeftShift;
  if (shiftState & 0x20) modifiers |= kModRightShift;
  if (shiftState & (0x04 | 0x40 | 0x80)) modifiers |= kModCtrl;
  if (shiftState & 0x08) modifiers |= kModAlt;
  return modifiers;
}

std::function<std::uint8_t()> consoleShiftStateReader(int fd) {
  if (!readShiftState(fd)) return {};
  // A later read that fails counts as no modifiers held.
  return [fd] { return modifiersFromConsoleShiftState(readShiftState(fd).value_or(0)); };
}

}  // namespace quorlane
