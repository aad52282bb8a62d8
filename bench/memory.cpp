// The two allocators under the loads the program puts on them: the object heap takes every view,
// window, dialog and string, so its allocate/release pair must be cheap even when fragmented;
// the text blocks move whenever a text in front of them grows.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <random>
#include <vector>

#include "system/buffer_allocator.h"
#include "system/object_heap.h"

namespace quorlane {
namespace {

constexpr std::size_t kHeapBytes = 3072 * ObjectHeap::kParagraph;

// A burst of small objects made and destroyed in reverse order, as a dialog and its controls are.
void heapSmallObjects(benchmark::State& state) {
  ObjectHeap heap(kHeapBytes);
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<void*> blocks(count);
  for (auto _ : state) {
    for (void*& block : blocks) block = heap.allocate(48);
    benchmark::DoNotOptimize(blocks.data());
    for (std::size_t i = count; i-- > 0;) heap.release(blocks[i]);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(heapSmallObjects)->Arg(16)->Arg(256);

// Steady churn of mixed sizes in a heap whose free list is long: half of a full heap's blocks are
// released at random first, then each step releases one live block and makes one new one.
void heapMixedFragmented(benchmark::State& state) {
  ObjectHeap heap(kHeapBytes);
  std::minstd_rand random(7);
  constexpr std::array<std::size_t, 8> kSizes = {16, 24, 40, 64, 96, 130, 200, 320};
  std::vector<void*> made;
  while (void* block = heap.allocate(kSizes[random() % kSizes.size()])) made.push_back(block);
  std::vector<void*> live;
  for (void* block : made) {
    if (random() % 2 == 0) {
      heap.release(block);
    } else {
      live.push_back(block);
    }
  }
  for (auto _ : state) {
    const std::size_t index = random() % live.size();
    heap.release(live[index]);
    void* block = heap.allocate(kSizes[random() % kSizes.size()]);
    if (block == nullptr) block = heap.allocate(16);
    benchmark::DoNotOptimize(block);
    live[index] = block;
    if (block == nullptr) {
      live[index] = live.back();
      live.pop_back();
    }
  }
  state.counters["liveBlocks"] = static_cast<double>(live.size());
  state.counters["freeBytes"] = static_cast<double>(heap.freeBytes());
  for (void* block : live) heap.release(block);
}
BENCHMARK(heapMixedFragmented);

// Eight 8 KiB texts, a 65520-byte one, then eight more: range(0) 0 resizes the large block itself
// (the eight behind it move), 1 resizes the first small one (the large block and the rest move).
void bufferResizeAmongOthers(benchmark::State& state) {
  BufferAllocator allocator;
  std::array<char*, 17> owners{};
  for (std::size_t i = 0; i < owners.size(); ++i) {
    if (!allocator.allocate(owners[i], i == 8 ? 65520 : 8192)) {
      state.SkipWithError("the allocator refused a block");
      return;
    }
  }
  char*& target = owners[state.range(0) == 0 ? 8 : 0];
  const std::size_t small = allocator.blockSize(target) - 4096;
  const std::size_t large = allocator.blockSize(target);
  for (auto _ : state) {
    benchmark::DoNotOptimize(allocator.resize(target, small));
    benchmark::DoNotOptimize(allocator.resize(target, large));
    benchmark::DoNotOptimize(target);
  }
  state.SetItemsProcessed(state.iterations() * 2);
  for (char*& owner : owners) allocator.release(owner);
}
BENCHMARK(bufferResizeAmongOthers)->Arg(0)->Arg(1);

}  // namespace
}  // namespace quorlane
