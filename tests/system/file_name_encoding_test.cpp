// File names shown on the screen and taken back for the system.
#include "system/file_name_encoding.h"

#include <gtest/gtest.h>

#include "system/cp866.h"

namespace quorlane::testing {
namespace {

TEST(FileNameCrossing, SubstitutesWhatCp866CannotShow) {
  EXPECT_EQ(displayFileName("Привет.txt"), std::string("Привет.txt"_cp866));
  EXPECT_EQ(displayFileName("\xE6\x97\xA5.txt"), "?.txt");  // a CJK letter
  EXPECT_EQ(displayFileName("\xFF.txt"), "?.txt");          // not UTF-8 at all
  EXPECT_EQ(systemFileName("Привет.txt"_cp866), "Привет.txt");
}

}  // namespace
}  // namespace quorlane::testing
