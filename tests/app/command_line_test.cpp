// What --help and --version print goes out whole, a write that fails is said to have failed, and
// a line for standard error shows the control bytes of what it names as escapes.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace quorlane::testing {
namespace {

TEST(WriteAll, WritesAndFlushesTheWholeText) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const std::string text = usageText();
  EXPECT_TRUE(writeAll(file, text));
  std::string back(text.size() + 1, '\0');
  ASSERT_EQ(std::fseek(file, 0, SEEK_SET), 0);
  back.resize(std::fread(back.data(), 1, back.size(), file));
  EXPECT_EQ(back, text);
  std::fclose(file);
}

// The text fits the stream's buffer, so only the flush meets the full device.
TEST(WriteAll, FailsOnAFullDevice) {
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full == nullptr) GTEST_SKIP() << "this machine has no /dev/full";
  EXPECT_FALSE(writeAll(full, versionText()));
  std::fclose(full);
}

// An option that would retitle the terminal, clear it and write its clipboard when echoed.
TEST(ErrorLine, ShowsTheControlBytesOfAnUnknownOptionEscaped) {
  const char* const arguments[] = {"--\x1b]0;owned\x07\x1b[2J\x1b]52;c;aGk=\x07"};
  const CommandLine line = parseCommandLine(arguments);
  ASSERT_EQ(line.action, CommandLine::Action::Error);
  EXPECT_EQ(errorLine(line.error),
            "quorlane: unknown option '--\\x1b]0;owned\\x07\\x1b[2J\\x1b]52;c;aGk=\\x07' (try "
            "--help)\n");
}

}  // namespace
}  // namespace quorlane::testing
