// The low-level terminal calls: the raw modes, and a write that gets every byte through a
// descriptor that takes them in pieces, or gives up on one that takes none.
#include "terminal/tty_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace quorlane::testing {
namespace {

TEST(TtyIoTest, RawModesLetEveryKeyThroughAsItsByte) {
  termios normal{};
  normal.c_iflag = ICRNL | IXON | IXOFF | BRKINT | ISTRIP;
  normal.c_oflag = OPOST | ONLCR;
  normal.c_lflag = ICANON | ECHO | ECHOE | ISIG | IEXTEN;
  normal.c_cflag = CS7 | PARENB | CREAD;
  const termios raw = rawModesFrom(normal);
  const struct {
    const char* flag;
    bool cleared;
  } checks[] = {
      {"ICANON", (raw.c_lflag & ICANON) == 0}, {"ECHO", (raw.c_lflag & ECHO) == 0},
      {"ISIG", (raw.c_lflag & ISIG) == 0},     {"IEXTEN", (raw.c_lflag & IEXTEN) == 0},
      {"IXON", (raw.c_iflag & IXON) == 0},     {"ICRNL", (raw.c_iflag & ICRNL) == 0},
      {"ISTRIP", (raw.c_iflag & ISTRIP) == 0}, {"OPOST", (raw.c_oflag & OPOST) == 0},
      {"PARENB", (raw.c_cflag & PARENB) == 0},
  };
  for (const auto& check : checks) EXPECT_TRUE(check.cleared) << check.flag;
  EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_NE(raw.c_cflag & CREAD, 0u);  // what is not about keys stays as found
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
}

TEST(TtyIoTest, WriteAllGetsALargeFrameThroughAFullPipe) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
  std::string frame(1 << 20, '\0');  // far more than a pipe holds at once
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<char>(i * 7 % 251);
  std::string received;
  std::thread reader([&] {
    ::fcntl(ends[0], F_SETFL, 0);
    char chunk[4096];
    for (ssize_t got; (got = ::read(ends[0], chunk, sizeof chunk)) > 0;)
      received.append(chunk, static_cast<std::size_t>(got));
  });
  EXPECT_TRUE(writeAll(ends[1], frame.data(), frame.size(), -1));
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  EXPECT_TRUE(received == frame) << received.size() << " of " << frame.size() << " bytes";
}

TEST(TtyIoTest, WriteAllGivesUpOnADescriptorThatStaysFull) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
  const std::string frame(1 << 20, 'x');
  EXPECT_FALSE(writeAll(ends[1], frame.data(), frame.size(), 20));
  ::close(ends[0]);
  ::close(ends[1]);
}

TEST(TtyIoTest, WriteAllFailsOnATerminalThatWentAway) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  ::close(master);
  EXPECT_FALSE(writeAll(slave, "x", 1, -1));  // fails at once rather than waits for ever
  ::close(slave);
}

TEST(TtyIoTest, WindowSizeOfAPseudoTerminal) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  int columns = -1;
  int rows = -1;
  EXPECT_FALSE(readWindowSize(slave, columns, rows));  // a fresh pty knows no size
  EXPECT_EQ(columns, -1);
  winsize size{};
  size.ws_col = 1;
  size.ws_row = 1;
  ASSERT_EQ(::ioctl(master, TIOCSWINSZ, &size), 0);
  ASSERT_TRUE(readWindowSize(slave, columns, rows));
  EXPECT_EQ(columns, 1);
  EXPECT_EQ(rows, 1);
  ::close(master);
  ::close(slave);
}

}  // namespace
}  // namespace quorlane::testing
