// The Linux console's shift state as modifiers, and the reader that only a console gets.
#include "terminal/console_shift_state.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "terminal/input_event.h"

namespace quorlane::testing {
namespace {

TEST(ConsoleShiftState, KernelBitsBecomeModifiers) {
  struct Row {
    std::uint8_t state;
    std::uint8_t modifiers;
  };
  const Row rows[] = {
      {0x00, 0},
      {0x01, kModLeftShift},  // Shift, as the default keymap has both
      {0x02, 0},              // AltGr chooses characters
      {0x04, kModCtrl},
      {0x08, kModAlt},
      {0x10, kModLeftShift},   // ShiftL
      {0x20, kModRightShift},  // ShiftR
      {0x40, kModCtrl},        // CtrlL
      {0x80, kModCtrl},        // CtrlR
      {0x0D, kModLeftShift | kModCtrl | kModAlt},
      {0x31, kModAnyShift},
  };
  for (const Row& row : rows)
    EXPECT_EQ(modifiersFromConsoleShiftState(row.state), row.modifiers)
        << "state " << static_cast<int>(row.state);
}

TEST(ConsoleShiftState, NoReaderOffTheConsole) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  EXPECT_FALSE(consoleShiftStateReader(pipeEnds[0]));
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  const int null = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(null, 0);
  EXPECT_FALSE(consoleShiftStateReader(null));
  ::close(null);
  EXPECT_FALSE(consoleShiftStateReader(-1));
}

}  // namespace
}  // namespace quorlane::testing
