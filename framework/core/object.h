// The base of every framework object that lives on the object heap: views, windows, dialogs,
// menus. `new` takes the memory from the object heap in force (the program state's) and yields
// null when the heap is full, so the framework can refuse a view instead of failing.
#pragma once

#include <cstddef>

namespace quorlane {

class Object {
 public:
  Object() = default;
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // From the object heap; null when it has no room (the object is then not built).
  [[nodiscard]] static void* operator new(std::size_t size) noexcept;
  // Back to the heap it came from.
  static void operator delete(void* block) noexcept;
};

}  // namespace quorlane
