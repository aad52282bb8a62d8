// The object heap: exact free figures, first-fit reuse, joining of free neighbours, the top,
// the low-memory reserve, exhaustion, ownership, and the arena as a memory resource.
#include "system/object_heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory_resource>
#include <random>
#include <string>
#include <vector>

namespace quorlane::testing {
namespace {

std::byte* bytes(void* block) {
  return static_cast<std::byte*>(block);
}

// Every block costs its size rounded up to paragraphs (at least one) plus a paragraph of header.
TEST(ObjectHeap, FreeFigureIsExactThroughAllocationsAndReleases) {
  enum Op { kAllocate, kRelease };
  struct Step {
    Op op;
    int slot;
    std::size_t size;
    std::size_t expectedFree;
  };
  const Step steps[] = {
      {kAllocate, 0, 1, 992}, {kAllocate, 1, 16, 960}, {kAllocate, 2, 17, 912},
      {kAllocate, 3, 0, 880}, {kRelease, 1, 0, 912},   {kAllocate, 4, 100, 784},
      {kRelease, 3, 0, 816},  {kRelease, 0, 0, 848},   {kRelease, 2, 0, 896},
      {kRelease, 4, 0, 1024},
  };
  ObjectHeap heap(1024);
  ASSERT_EQ(heap.capacity(), 1024u);
  ASSERT_EQ(heap.freeBytes(), 1024u);
  std::array<void*, 5> slots{};
  for (const Step& step : steps) {
    if (step.op == kAllocate) {
      slots[static_cast<std::size_t>(step.slot)] = heap.allocate(step.size);
      ASSERT_NE(slots[static_cast<std::size_t>(step.slot)], nullptr) << "slot " << step.slot;
    } else {
      heap.release(slots[static_cast<std::size_t>(step.slot)]);
    }
    EXPECT_EQ(heap.freeBytes(), step.expectedFree)
        << (step.op == kAllocate ? "after allocating slot " : "after releasing slot ") << step.slot;
  }
  heap.release(nullptr);
  EXPECT_EQ(heap.freeBytes(), 1024u);
}

TEST(ObjectHeap, CapacityIsRoundedDownToWholeParagraphs) {
  EXPECT_EQ(ObjectHeap(1000).capacity(), 992u);
  EXPECT_EQ(ObjectHeap(1000).freeBytes(), 992u);
  ObjectHeap tiny(15);
  EXPECT_EQ(tiny.capacity(), 0u);
  EXPECT_EQ(tiny.allocate(0), nullptr);
}

// Holes are taken lowest first, split when larger than the request, and skipped when too small.
TEST(ObjectHeap, HolesAreReusedFirstFitBeforeTheSpaceAboveTheTop) {
  ObjectHeap heap(1024);
  std::array<void*, 5> blocks{};
  for (void*& block : blocks) block = heap.allocate(64);  // 80 bytes each, one behind the other
  heap.release(blocks[3]);
  heap.release(blocks[1]);
  ASSERT_EQ(heap.freeBytes(), 1024u - 3 * 80);

  void* front = heap.allocate(32);
  EXPECT_EQ(front, blocks[1]) << "the lowest hole comes first";
  void* rest = heap.allocate(16);
  EXPECT_EQ(bytes(rest), bytes(blocks[1]) + 48) << "the rest of the split hole fits exactly";
  void* next = heap.allocate(64);
  EXPECT_EQ(next, blocks[3]) << "a request too large for the rest takes the next hole";
  void* above = heap.allocate(64);
  EXPECT_EQ(bytes(above), bytes(blocks[4]) + 80) << "with no hole left it goes above the top";
  EXPECT_EQ(heap.freeBytes(), 1024u - 5 * 80 - 48 - 32);
}

// Three neighbours released in any order become one hole; the block above them stays in use.
TEST(ObjectHeap, ReleasedBlocksJoinTheirFreeNeighboursBothWays) {
  std::array<int, 3> order = {0, 1, 2};
  do {
    ObjectHeap heap(1024);
    std::array<void*, 4> blocks{};
    for (void*& block : blocks) block = heap.allocate(64);
    for (int index : order) heap.release(blocks[static_cast<std::size_t>(index)]);
    const std::string label =
        "order " + std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]);
    EXPECT_EQ(heap.freeBytes(), 1024u - 80) << label;
    EXPECT_EQ(heap.allocate(3 * 80 - 16), blocks[0]) << label << ": the hole is one block";
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(ObjectHeap, ReleasingTheHighestBlocksLowersTheTop) {
  ObjectHeap heap(1024);
  void* a = heap.allocate(64);
  void* b = heap.allocate(64);
  void* c = heap.allocate(64);

  heap.release(c);
  void* larger = heap.allocate(128);
  EXPECT_EQ(larger, c) << "a larger block starts where the released top block was";
  heap.release(larger);

  heap.release(b);  // b is the top now; a request larger than it still starts at b
  void* afterB = heap.allocate(128);
  EXPECT_EQ(afterB, b);
  heap.release(afterB);

  heap.release(a);
  EXPECT_EQ(heap.freeBytes(), 1024u);
  EXPECT_EQ(heap.allocate(1024 - 16), a) << "the whole arena is one free space again";
}

TEST(ObjectHeap, TopBlockJoinsTheHoleBelowItWhenTheTopLowers) {
  ObjectHeap heap(1024);
  void* a = heap.allocate(64);
  void* b = heap.allocate(64);
  void* c = heap.allocate(64);
  heap.release(b);
  heap.release(c);  // the top falls to the end of a, past the hole b left
  EXPECT_EQ(heap.freeBytes(), 1024u - 80);
  EXPECT_EQ(heap.allocate(1024 - 80 - 16), b) << "all above a is one space";
  EXPECT_EQ(heap.allocate(0), nullptr);
  heap.release(a);
}

TEST(ObjectHeap, LowMemoryBelowTheReserve) {
  ObjectHeap heap(8192);
  EXPECT_FALSE(heap.lowMemory());
  void* bulk = heap.allocate(8192 - ObjectHeap::kLowMemoryReserve - 16);
  ASSERT_NE(bulk, nullptr);
  EXPECT_EQ(heap.freeBytes(), ObjectHeap::kLowMemoryReserve);
  EXPECT_FALSE(heap.lowMemory()) << "exactly the reserve left is not low";
  void* small = heap.allocate(0);
  ASSERT_NE(small, nullptr);
  EXPECT_TRUE(heap.lowMemory());
  heap.release(small);
  EXPECT_FALSE(heap.lowMemory());
}

TEST(ObjectHeap, RequestsThatDoNotFitReturnNullAndChangeNothing) {
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  ObjectHeap heap(256);
  for (std::size_t size : {std::size_t{241}, std::size_t{256}, kMax - 15, kMax}) {
    EXPECT_EQ(heap.allocate(size), nullptr) << size;
    EXPECT_EQ(heap.freeBytes(), 256u) << size;
  }
  std::vector<void*> blocks;
  while (void* block = heap.allocate(16)) blocks.push_back(block);
  EXPECT_EQ(blocks.size(), 256u / 32);
  EXPECT_EQ(heap.freeBytes(), 0u);
  EXPECT_TRUE(heap.lowMemory());
  EXPECT_EQ(heap.allocate(0), nullptr);
  heap.release(blocks[3]);
  EXPECT_EQ(heap.allocate(17), nullptr) << "a hole of one paragraph holds no 17 bytes";
  EXPECT_EQ(heap.allocate(16), blocks[3]);
}

TEST(ObjectHeap, BlocksAreAlignedDistinctAndDoNotOverlap) {
  ObjectHeap heap(4096);
  const std::size_t sizes[] = {0, 0, 1, 7, 16, 17, 100, 0};
  std::vector<std::byte*> blocks;
  for (std::size_t size : sizes) {
    auto* block = bytes(heap.allocate(size));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
    std::fill_n(block, std::max<std::size_t>(size, 1), std::byte{0xA5});
    blocks.push_back(block);
  }
  for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
    EXPECT_GE(blocks[i + 1], blocks[i] + std::max<std::size_t>(sizes[i], 1)) << "block " << i;
  }
}

TEST(ObjectHeap, OwnsOnlyItsArena) {
  ObjectHeap heap(1024);
  auto* first = bytes(heap.allocate(64));
  std::byte* start = first - 16;
  EXPECT_TRUE(heap.owns(first));
  EXPECT_TRUE(heap.owns(first + 63));
  EXPECT_TRUE(heap.owns(start));
  EXPECT_TRUE(heap.owns(start + 1023));
  EXPECT_FALSE(heap.owns(start + 1024));
  EXPECT_FALSE(heap.owns(nullptr));
  void* general = std::malloc(64);
  EXPECT_FALSE(heap.owns(general));
  std::free(general);
  ObjectHeap other(1024);
  EXPECT_FALSE(other.owns(first));
}

// As a memory resource the heap serves containers from its arena, so the figure counts their
// storage; once the arena is full they are served from the C++ heap rather than refused.
TEST(ObjectHeap, ContainersDrawOnTheArenaAndOverflowOutsideIt) {
  ObjectHeap heap(1024);
  {
    std::pmr::string text(100, 'x', &heap);
    EXPECT_TRUE(heap.owns(text.data()));
    EXPECT_LE(heap.freeBytes(), 1024u - 112u);
    std::pmr::vector<char> big(2000, 'y', &heap);
    EXPECT_FALSE(heap.owns(big.data()));
    EXPECT_EQ(big[1999], 'y');
  }
  EXPECT_EQ(heap.freeBytes(), 1024u);
}

// A long mixed run: the figure stays exact, no block is overwritten by another, and releasing
// everything gives back one whole arena.
TEST(ObjectHeap, MixedRunKeepsContentsAndFigures) {
  struct Live {
    std::byte* block;
    std::size_t size;
    std::byte fill;
  };
  ObjectHeap heap(49152);
  std::minstd_rand random(12345);
  std::vector<Live> live;
  std::size_t used = 0;
  const auto cost = [](std::size_t size) {
    return (std::max<std::size_t>(size, 1) + 15) / 16 * 16 + 16;
  };
  const auto intact = [](const Live& l) {
    return std::all_of(l.block, l.block + l.size, [&](std::byte b) { return b == l.fill; });
  };
  for (int step = 0; step < 20000; ++step) {
    if (live.empty() || random() % 3 != 0) {
      const std::size_t size = random() % 600;
      auto* block = bytes(heap.allocate(size));
      if (block == nullptr) continue;  // full for now; releases follow
      const auto fill = static_cast<std::byte>(step);
      std::fill_n(block, size, fill);
      live.push_back({block, size, fill});
      used += cost(size);
    } else {
      const std::size_t index = random() % live.size();
      ASSERT_TRUE(intact(live[index])) << "step " << step;
      heap.release(live[index].block);
      used -= cost(live[index].size);
      live[index] = live.back();
      live.pop_back();
    }
    ASSERT_EQ(heap.freeBytes(), 49152 - used) << "step " << step;
  }
  for (const Live& l : live) {
    ASSERT_TRUE(intact(l));
    heap.release(l.block);
  }
  EXPECT_EQ(heap.freeBytes(), 49152u);
  EXPECT_NE(heap.allocate(49152 - 16), nullptr);
}

}  // namespace
}  // namespace quorlane::testing
