#include "framework/core/object.h"

#include <cassert>

#include "system/program_state.h"

namespace quorlane {

void* Object::operator new(std::size_t size) noexcept {
  return objectHeap().allocate(size);
}

void Object::operator delete(void* block) noexcept {
  if (block == nullptr) return;
  // Usually the heap in force; an object made while an earlier state was in force goes back to
  // that state's heap.
  ObjectHeap* heap = ProgramState::heapOwning(block);
  assert(heap != nullptr && "an object outlived the program state it was made in");
  if (heap != nullptr) heap->release(block);
}

}  // namespace quorlane
