// The movable text blocks: resizable blocks packed one behind the other in one area, each bound
// to its owner's pointer field. Resizing or releasing a block moves the blocks behind it, and the
// allocator rewrites the pointer field of every block it moves, so an owner always finds its
// block through its field and never through a copy of it.
#pragma once

#include <cstddef>
#include <limits>

namespace quorlane {

class BufferAllocator {
 public:
  static constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

  explicit BufferAllocator(std::size_t capacityLimit = kUnlimited);
  ~BufferAllocator();
  BufferAllocator(const BufferAllocator&) = delete;
  BufferAllocator& operator=(const BufferAllocator&) = delete;

  // Binds a new block of `size` bytes to `owner`; on refusal `owner` becomes null and the
  // result is false. `owner` must stay at the same address while the block lives.
  bool allocate(char*& owner, std::size_t size);
  // Resizes the block bound to `owner`, keeping the contents up to the smaller size; false
  // (nothing changed) when the area cannot hold the new size.
  bool resize(char*& owner, std::size_t newSize);
  // Releases the block bound to `owner` and sets `owner` to null; a null owner is ignored.
  void release(char*& owner);

  std::size_t blockSize(char* const& owner) const;
  std::size_t usedBytes() const;
  std::size_t capacityLimit() const;
  // Tests lower the limit to reach the refusals; blocks already there stay.
  void setCapacityLimit(std::size_t limit);

 private:
  struct Impl;
  Impl* impl_;
};

// The program's allocator for the file editors' texts.
BufferAllocator& bufferAllocator();

}  // namespace quorlane
