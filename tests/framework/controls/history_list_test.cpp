// The program's numbered history lists.
#include "framework/controls/history_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/program_state.h"

namespace quorlane::testing {
namespace {

std::vector<std::string> contents(std::uint8_t id) {
  std::vector<std::string> out;
  for (int i = 0; i < historyCount(id); ++i) out.push_back(historyStr(id, i));
  return out;
}

// Each test has a program state of its own, so its lists start empty.
class HistoryListTest : public ::testing::Test {
 protected:
  ProgramState state;
};

TEST_F(HistoryListTest, MostRecentFirstWithoutDuplicates) {
  historyAdd(10, "one");
  historyAdd(10, "two");
  historyAdd(10, "three");
  historyAdd(10, "one");  // moves to the front, not kept twice
  historyAdd(10, "");     // empty texts are not kept
  EXPECT_EQ(contents(10), (std::vector<std::string>{"one", "three", "two"}));
}

TEST_F(HistoryListTest, ListsAreKeptApartByNumber) {
  historyAdd(10, "find");
  historyAdd(11, "replace");
  EXPECT_EQ(contents(10), std::vector<std::string>{"find"});
  EXPECT_EQ(contents(11), std::vector<std::string>{"replace"});
  EXPECT_EQ(historyCount(100), 0);
  EXPECT_EQ(historyStr(10, 1), "");
  EXPECT_EQ(historyStr(10, -1), "");
}

TEST_F(HistoryListTest, DropsTheOldestBeyondCapacity) {
  for (int i = 0; i <= kHistoryCapacity; ++i) historyAdd(101, "t" + std::to_string(i));
  ASSERT_EQ(historyCount(101), kHistoryCapacity);
  EXPECT_EQ(historyStr(101, 0), "t" + std::to_string(kHistoryCapacity));
  EXPECT_EQ(historyStr(101, kHistoryCapacity - 1), "t1");
  // A full list that takes a text it holds only moves it to the front: nothing is dropped.
  historyAdd(101, "t1");
  ASSERT_EQ(historyCount(101), kHistoryCapacity);
  EXPECT_EQ(historyStr(101, 0), "t1");
  EXPECT_EQ(historyStr(101, kHistoryCapacity - 1), "t2");
}

}  // namespace
}  // namespace quorlane::testing
