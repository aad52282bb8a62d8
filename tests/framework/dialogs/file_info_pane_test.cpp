// The information pane's line for a file and for a directory.
#include "framework/dialogs/file_info_pane.h"

#include <gtest/gtest.h>

#include <utility>

#include "framework/dialogs/file_item.h"
#include "system/cp866.h"

namespace quorlane::testing {
namespace {

// Builds an entry dated the 5th of `month`, 2024; with the day and year fixed, the cases differ
// only in name, size, kind, month and time.
FileItem item(std::string name, std::int64_t size, bool directory, int month, int hour,
              int minute) {
  const LocalDateTime modified{{2024, month, 5, 0}, {hour, minute, 0, 0}};
  return makeFileItem({std::move(name), size, modified, directory});
}

// `entry` takes its name in UTF-8, while `expected` holds the finished line in CP866 bytes.
struct InfoCase {
  FileItem entry;
  std::string expected;
};

class FileInfoTextTest : public ::testing::TestWithParam<InfoCase> {};

// The whole string is compared, so the padding between the columns counts as much as the words.
TEST_P(FileInfoTextTest, Formats) {
  EXPECT_EQ(fileInfoText(GetParam().entry), GetParam().expected);
}

// The name fills 13 columns after the leading space and the size 10; a directory shows a word
// there, not its 4096. Hour 15 becomes 3pm, 0 becomes 12am and 12 stays 12pm. "Привет" is 12 bytes
// in UTF-8 but 6 in CP866, so seven spaces follow it: padding goes by the converted length.
INSTANTIATE_TEST_SUITE_P(
    Entries, FileInfoTextTest,
    ::testing::Values(InfoCase{item("README", 1234, false, 3, 15, 7),
                               std::string(" README       1234      ") + std::string("Мар"_cp866) +
                                   "  5, 2024   3:07pm"},
                      InfoCase{item("sub", 4096, true, 1, 0, 30),
                               std::string(" sub          Directory ") + std::string("Янв"_cp866) +
                                   "  5, 2024  12:30am"},
                      InfoCase{item("noon.txt", 0, false, 12, 12, 0),
                               std::string(" noon.txt     0         ") + std::string("Дек"_cp866) +
                                   "  5, 2024  12:00pm"},
                      // A Cyrillic UTF-8 name is shown in CP866.
                      InfoCase{item("Привет", 5, false, 2, 9, 59),
                               std::string(" ") + std::string("Привет"_cp866) +
                                   "       5         " + std::string("Фвр"_cp866) +
                                   "  5, 2024   9:59am"}));

}  // namespace
}  // namespace quorlane::testing
