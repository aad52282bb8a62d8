// The program state: the state in force and the ones it stands in for, the heap's bound, the
// file-open mode and the text-block allocator of each state, the parts that layers above hang
// beside them, and objects that go back to the heap of the state they were made in.
#include "system/program_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "system/buffer_allocator.h"
#include "system/file_service.h"
#include "system/object_heap.h"

namespace quorlane::testing {
namespace {

// A part that notes when it is torn down, and a second kind of part.
struct Noting : ProgramState::Part {
  ~Noting() override {
    if (log != nullptr) log->push_back("noting");
  }
  std::vector<std::string>* log = nullptr;  // where the teardown is noted, or nowhere
  int value = 0;
};
struct Counting : ProgramState::Part {
  ~Counting() override {
    if (log != nullptr) log->push_back("counting");
  }
  std::vector<std::string>* log = nullptr;
  int count = 0;
};

TEST(ProgramState, TheStateSetUpLastIsInForceUntilItIsTornDown) {
  ProgramState outer;
  EXPECT_EQ(&ProgramState::current(), &outer);
  EXPECT_EQ(&objectHeap(), &outer.heap());
  EXPECT_EQ(&bufferAllocator(), &outer.buffers());
  EXPECT_EQ(objectHeap().capacity(), ObjectHeap::kDefaultParagraphs * ObjectHeap::kParagraph);
  EXPECT_EQ(fileOpenMode(), FileOpenMode::ReadWrite);
  EXPECT_EQ(bufferAllocator().capacityLimit(), BufferAllocator::kUnlimited);
  setFileOpenMode(FileOpenMode::ReadOnly);
  {
    ProgramState inner(3072);
    EXPECT_EQ(&ProgramState::current(), &inner);
    EXPECT_EQ(objectHeap().capacity(), 49152u);
    EXPECT_EQ(fileOpenMode(), FileOpenMode::ReadWrite);  // each state has its own mode
    setFileOpenMode(FileOpenMode::WriteOnly);
  }
  EXPECT_EQ(&ProgramState::current(), &outer);
  EXPECT_EQ(fileOpenMode(), FileOpenMode::ReadOnly);
}

TEST(ProgramState, AStateTornDownOutOfTurnLeavesTheChainWhole) {
  ProgramState first;
  auto second = std::make_unique<ProgramState>();
  ProgramState third;
  second.reset();
  EXPECT_EQ(&ProgramState::current(), &third);
  void* block = first.heap().allocate(16);
  EXPECT_EQ(ProgramState::heapOwning(block), &first.heap());  // reached past the gap
  first.heap().release(block);
}

TEST(ProgramState, PartsAreMadeOnFirstUseOncePerStateAndTornDownLastFirst) {
  std::vector<std::string> log;
  {
    ProgramState state;
    Noting& noting = state.part<Noting>();
    noting.log = &log;
    noting.value = 7;
    EXPECT_EQ(&state.part<Noting>(), &noting);
    EXPECT_EQ(state.part<Noting>().value, 7);
    state.part<Counting>().log = &log;
    {
      ProgramState inner;
      EXPECT_EQ(inner.part<Noting>().value, 0);  // a state of its own starts afresh
      EXPECT_NE(&inner.part<Noting>(), &noting);
    }
    EXPECT_EQ(ProgramState::current().part<Noting>().value, 7);
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log, (std::vector<std::string>{"counting", "noting"}));
}

TEST(ProgramState, HeapOwningFindsTheStateABlockCameFrom) {
  ProgramState outer;
  void* early = objectHeap().allocate(100);
  ASSERT_NE(early, nullptr);
  {
    ProgramState inner;
    void* late = objectHeap().allocate(100);
    EXPECT_EQ(ProgramState::heapOwning(early), &outer.heap());
    EXPECT_EQ(ProgramState::heapOwning(late), &inner.heap());
    int onTheStack = 0;
    EXPECT_EQ(ProgramState::heapOwning(&onTheStack), nullptr);
    inner.heap().release(late);
  }
  outer.heap().release(early);
  EXPECT_EQ(outer.heap().freeBytes(), outer.heap().capacity());
}

TEST(ProgramStateDeathTest, ReachingTheStateWithNoneSetUpStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(static_cast<void>(objectHeap()), "no program state is set up");
}

}  // namespace
}  // namespace quorlane::testing
