// The object heap: a fixed arena from which the framework's views, windows, dialogs, menus and
// their strings are allocated, so that the free figure the program shows is exact and a new view
// can be refused while a reserve is still free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>

namespace quorlane {

// Also a memory resource, so that the strings and lists inside framework objects come from the
// arena too (std::pmr containers given `objectHeap()`): the free figure then counts them.
class ObjectHeap : public std::pmr::memory_resource {
 public:
  static constexpr std::size_t kParagraph = 16;             // the unit of sizes and alignment
  static constexpr std::size_t kDefaultParagraphs = 40960;  // the bound when the program sets none
  static constexpr std::size_t kLowMemoryReserve = 4096;    // kept free for the framework's own use

  // An arena of `capacity` bytes (rounded down to whole paragraphs).
  explicit ObjectHeap(std::size_t capacity);
  ~ObjectHeap() override;
  ObjectHeap(const ObjectHeap&) = delete;
  ObjectHeap& operator=(const ObjectHeap&) = delete;

  // A block of at least `size` bytes, aligned for any object; null when the arena has no room.
  // Each block also costs one paragraph of bookkeeping in front of it.
  [[nodiscard]] void* allocate(std::size_t size);
  // Returns a block of this heap; null is ignored.
  void release(void* block);
  // True when `block` lies in this heap's arena.
  bool owns(const void* block) const;

  // Free bytes: every free block plus the space above the top of the heap.
  std::size_t freeBytes() const;
  // True when less than the reserve is free.
  bool lowMemory() const { return freeBytes() < kLowMemoryReserve; }
  std::size_t capacity() const;

 private:
  // A container's request: from the arena; when the arena is full, or the alignment is wider
  // than a paragraph, from the C++ heap instead, because a container cannot be refused the way
  // a new view is (the reserve keeps this for the rare case of a heap filled to its last bytes).
  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }

  // The arena's unit: every block starts and ends on one, so every block is aligned for any object.
  struct alignas(std::max_align_t) Paragraph {
    std::byte bytes[kParagraph];
  };
  struct BlockHeader;

  BlockHeader* headerAt(std::size_t offset) const;
  std::size_t offsetOf(const BlockHeader* header) const;

  std::unique_ptr<Paragraph[]> arena_;  // the arena; null when it could not be had (capacity 0)
  std::size_t capacity_ = 0;            // arena bytes, a whole number of paragraphs
  std::size_t top_ = 0;                 // end of the highest block; no free block ends here
  std::size_t usedBytes_ = 0;           // bytes of the blocks in use, their headers included
  std::size_t firstFree_;               // offset of the lowest free block below the top, or none
};

// The object heap of the program state in force (system/program_state.h).
ObjectHeap& objectHeap();

}  // namespace quorlane
