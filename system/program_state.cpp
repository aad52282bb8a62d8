// The chain of program states: each new one goes in force in front of the one before it, and
// the program's names for the state's pieces reach the front one.
#include "system/program_state.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace quorlane {

namespace {

constinit ProgramState* gCurrent = nullptr;  // the state in force, or none

std::size_t heapBytes(std::size_t paragraphs) {
  constexpr std::size_t kLargest = std::numeric_limits<std::size_t>::max() / ObjectHeap::kParagraph;
  return (paragraphs < kLargest ? paragraphs : kLargest) * ObjectHeap::kParagraph;
}

}  // namespace

ProgramState::ProgramState(std::size_t heapParagraphs)
    : heap_(heapBytes(heapParagraphs)), previous_(gCurrent) {
  gCurrent = this;
}

ProgramState::~ProgramState() {
  bySlot_.clear();
  while (!parts_.empty()) parts_.pop_back();
  // Usually the front one goes; one torn down out of turn is taken out of the chain.
  if (gCurrent == this) {
    gCurrent = previous_;
    return;
  }
  for (ProgramState* state = gCurrent; state != nullptr; state = state->previous_) {
    if (state->previous_ == this) {
      state->previous_ = previous_;
      return;
    }
  }
}

ProgramState& ProgramState::current() {
  // A programming error in every build: there is nothing to fall back on.
  if (gCurrent == nullptr) {
    static_cast<void>(std::fputs("quorlane: no program state is set up\n", stderr));
    std::abort();
  }
  return *gCurrent;
}

ObjectHeap* ProgramState::heapOwning(const void* block) {
  for (ProgramState* state = gCurrent; state != nullptr; state = state->previous_)
    if (state->heap_.owns(block)) return &state->heap_;
  return nullptr;
}

ProgramState::Part& ProgramState::adopt(std::size_t slot, std::unique_ptr<Part> part) {
  if (slot >= bySlot_.size()) bySlot_.resize(slot + 1, nullptr);
  bySlot_[slot] = part.get();
  parts_.push_back(std::move(part));
  return *parts_.back();
}

ObjectHeap& objectHeap() {
  return ProgramState::current().heap();
}

BufferAllocator& bufferAllocator() {
  return ProgramState::current().buffers();
}

}  // namespace quorlane
