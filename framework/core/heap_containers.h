// The strings and lists that framework objects hold, drawn from the object heap like the
// objects themselves, so that the free figure and the low-memory refusal count them.
#pragma once

#include <memory_resource>
#include <string>
#include <vector>

#include "system/object_heap.h"

namespace quorlane {

using HeapString = std::pmr::string;
template <class T>
using HeapVector = std::pmr::vector<T>;

// The resource to give every HeapString and HeapVector a view holds: the object heap in force.
// (A copy of a HeapString made without a resource is on the C++ heap: fine for a temporary.)
inline std::pmr::memory_resource* viewHeap() {
  return &objectHeap();
}

}  // namespace quorlane
