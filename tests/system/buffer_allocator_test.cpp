// The movable text blocks: owners' fields follow every move, contents survive resizes and moves,
// blocks stay packed in order, and every refusal of the capacity limit leaves all as it was.
#include "system/buffer_allocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace quorlane::testing {
namespace {

// The byte a block of owner `index` holds at `position`; it differs between owners and between
// neighbouring positions, so a block copied to a shifted place or swapped with another shows.
char patternByte(std::size_t index, std::size_t position) {
  return static_cast<char>((index * 37 + position % 251) & 0xFF);
}

// Owner fields at fixed addresses, with the size and contents each block should have.
class BufferAllocatorTest : public ::testing::Test {
 protected:
  static constexpr std::size_t kCount = 16;

  void fill(std::size_t index, std::size_t from) {
    for (std::size_t i = from; i < sizes[index]; ++i) fields[index][i] = patternByte(index, i);
  }
  bool allocate(std::size_t index, std::size_t size) {
    if (!allocator.allocate(fields[index], size)) return false;
    sizes[index] = size;
    live[index] = true;
    fill(index, 0);
    return true;
  }
  bool resize(std::size_t index, std::size_t size) {
    if (!allocator.resize(fields[index], size)) return false;
    const std::size_t kept = std::min(sizes[index], size);
    sizes[index] = size;
    fill(index, kept);
    return true;
  }
  void release(std::size_t index) {
    allocator.release(fields[index]);
    live[index] = false;
  }

  // Every live block has its size and contents behind its owner's field, no two blocks overlap,
  // and the used figure is their sizes added up.
  void expectIntact(const std::string& when) {
    std::vector<std::pair<const char*, std::size_t>> blocks;
    std::size_t used = 0;
    for (std::size_t index = 0; index < kCount; ++index) {
      if (!live[index]) {
        EXPECT_EQ(fields[index], nullptr) << when << ": owner " << index;
        continue;
      }
      ASSERT_NE(fields[index], nullptr) << when << ": owner " << index;
      EXPECT_EQ(allocator.blockSize(fields[index]), sizes[index]) << when << ": owner " << index;
      const char* block = fields[index];
      const std::size_t wrong = static_cast<std::size_t>(
          std::find_if(block, block + sizes[index],
                       [&](const char& b) {
                         return b != patternByte(index, static_cast<std::size_t>(&b - block));
                       }) -
          block);
      ASSERT_EQ(wrong, sizes[index]) << when << ": owner " << index << ", first wrong byte";
      blocks.emplace_back(fields[index], sizes[index]);
      used += sizes[index];
    }
    std::sort(blocks.begin(), blocks.end());
    for (std::size_t i = 1; i < blocks.size(); ++i) {
      EXPECT_GE(blocks[i].first, blocks[i - 1].first + blocks[i - 1].second) << when;
    }
    EXPECT_EQ(allocator.usedBytes(), used) << when;
  }

  BufferAllocator allocator;
  std::array<char*, kCount> fields{};
  std::array<std::size_t, kCount> sizes{};
  std::array<bool, kCount> live{};
};

// Growing, shrinking and releasing a block in front moves the ones behind it; each owner still
// finds its own bytes.
TEST_F(BufferAllocatorTest, FieldsFollowTheBlocksMovedBehindAResizeOrRelease) {
  for (std::size_t index = 0; index < 4; ++index) ASSERT_TRUE(allocate(index, 100 + index));
  ASSERT_TRUE(resize(0, 5000));
  expectIntact("first block grown");
  ASSERT_TRUE(resize(1, 3));
  expectIntact("second block shrunk");
  release(0);
  expectIntact("first block released");
  release(2);
  expectIntact("a middle block released");
  ASSERT_TRUE(allocate(2, 50));
  EXPECT_GT(fields[2], fields[3]) << "a new block goes behind the last";
  ASSERT_TRUE(resize(1, 7000));
  expectIntact("a block grown in front of one made later");
}

TEST_F(BufferAllocatorTest, ResizeKeepsTheContentsUpToTheSmallerSize) {
  struct Case {
    std::size_t from;
    std::size_t to;
  };
  const Case cases[] = {{0, 1},        {1, 0},        {15, 16},   {16, 17}, {17, 15},
                        {4096, 65520}, {65520, 4096}, {100, 100}, {0, 0}};
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.from) + " to " + std::to_string(c.to);
    ASSERT_TRUE(allocate(0, 10));
    ASSERT_TRUE(allocate(1, c.from));
    ASSERT_TRUE(allocate(2, 10));
    ASSERT_TRUE(resize(1, c.to)) << label;
    expectIntact(label);
    for (std::size_t index = 0; index < 3; ++index) release(index);
    EXPECT_EQ(allocator.usedBytes(), 0u) << label;
  }
}

// The area starts small and is replaced by a larger one as blocks need room; every owner is
// rebound to the new area.
TEST_F(BufferAllocatorTest, TheAreaGrowsAndEveryOwnerFollowsIt) {
  for (std::size_t index = 0; index < kCount; ++index) ASSERT_TRUE(allocate(index, 65520));
  expectIntact("sixteen full texts");
  ASSERT_TRUE(resize(0, 300000));
  expectIntact("the first grown far beyond the rest");
}

TEST_F(BufferAllocatorTest, RefusalsOfTheLimitChangeNothing) {
  allocator.setCapacityLimit(1000);
  ASSERT_TRUE(allocate(0, 400));
  ASSERT_TRUE(allocate(1, 400));
  char* const first = fields[0];

  char* refused = first;  // a refused allocation must not leave a stale value behind
  EXPECT_FALSE(allocator.allocate(refused, 201));
  EXPECT_EQ(refused, nullptr);
  expectIntact("allocation over the limit");

  EXPECT_FALSE(allocator.resize(fields[0], 601));
  EXPECT_EQ(fields[0], first);
  expectIntact("resize over the limit");

  constexpr std::size_t kHuge = std::numeric_limits<std::size_t>::max();
  allocator.setCapacityLimit(BufferAllocator::kUnlimited);
  EXPECT_FALSE(allocator.allocate(refused, kHuge));
  EXPECT_EQ(refused, nullptr);
  EXPECT_FALSE(allocator.resize(fields[1], kHuge));
  expectIntact("sizes no area can hold");

  allocator.setCapacityLimit(1000);
  ASSERT_TRUE(resize(0, 600)) << "growing to exactly the limit is allowed";
  EXPECT_FALSE(allocator.allocate(refused, 1));
  EXPECT_TRUE(allocate(2, 0)) << "an empty block fits a full allocator";
  expectIntact("at the limit");

  allocator.setCapacityLimit(500);  // below what is in use: the blocks stay
  EXPECT_FALSE(allocator.resize(fields[1], 401));
  ASSERT_TRUE(resize(0, 300)) << "shrinking is allowed while over the limit";
  expectIntact("over a lowered limit");
  release(0);
  release(1);
  EXPECT_TRUE(allocate(0, 500));
  expectIntact("room again after releases");
}

// A long random run against the limit: each call succeeds exactly when the limit has room, and
// after every call all owners, sizes and contents are right.
TEST_F(BufferAllocatorTest, RandomRunAgainstTheLimit) {
  constexpr std::size_t kLimit = 60000;
  allocator.setCapacityLimit(kLimit);
  std::minstd_rand random(2024);
  std::size_t used = 0;
  int refusals = 0;
  for (int step = 0; step < 2000; ++step) {
    const std::size_t index = random() % kCount;
    const std::size_t size = random() % 9000;
    const std::string label = "step " + std::to_string(step);
    if (!live[index]) {
      const bool fits = used + size <= kLimit;
      ASSERT_EQ(allocate(index, size), fits) << label;
      if (fits) {
        used += size;
      } else {
        ++refusals;
      }
    } else if (random() % 4 == 0) {
      used -= sizes[index];
      release(index);
    } else {
      const std::size_t old = sizes[index];
      const bool fits = size <= old || used + (size - old) <= kLimit;
      char* const before = fields[index];
      ASSERT_EQ(resize(index, size), fits) << label;
      if (fits) {
        used = used - old + size;
      } else {
        EXPECT_EQ(fields[index], before) << label;
        ++refusals;
      }
    }
    expectIntact(label);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(refusals, 100) << "the run must reach the limit often";
}

TEST(BufferAllocator, NullOwnersAreIgnored) {
  BufferAllocator allocator;
  char* owner = nullptr;
  EXPECT_EQ(allocator.blockSize(owner), 0u);
  allocator.release(owner);
  EXPECT_EQ(owner, nullptr);
  ASSERT_TRUE(allocator.allocate(owner, 4096));
  allocator.release(owner);
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(allocator.usedBytes(), 0u);
}

}  // namespace
}  // namespace quorlane::testing
