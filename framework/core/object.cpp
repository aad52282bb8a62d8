#include "framework/core/object.h"

#include "system/object_heap.h"

namespace quorlane {

void* Object::operator new(std::size_t size) noexcept {
  return objectHeap().allocate(size);
}

void Object::operator delete(void* block) noexcept {
  objectHeap().release(block);
}

}  // namespace quorlane
