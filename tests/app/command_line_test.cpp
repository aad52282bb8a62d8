// What --help and --version print goes out whole, and a write that fails is said to have failed.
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

}  // namespace
}  // namespace quorlane::testing
