// The movable text blocks: resizable blocks packed one behind the other in one area, each bound
// to its owner's pointer field. Resizing or releasing a block moves the blocks behind it, and the
// allocator rewrites the pointer field of every block it moves, so an owner always finds its
// block through its field and never through a copy of it.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>

namespace quorlane {

class BufferAllocator {
 public:
  static constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();  // no limit

  // An empty allocator whose blocks may together hold at most `capacityLimit` bytes.
  explicit BufferAllocator(std::size_t capacityLimit = kUnlimited);
  ~BufferAllocator();
  BufferAllocator(const BufferAllocator&) = delete;
  BufferAllocator& operator=(const BufferAllocator&) = delete;

  // Binds a new block of `size` bytes to `owner`; on refusal `owner` becomes null and the
  // result is false. `owner` must stay at the same address while the block lives.
  [[nodiscard]] bool allocate(char*& owner, std::size_t size);
  // Resizes the block bound to `owner`, keeping the contents up to the smaller size; false
  // (nothing changed) when the area cannot hold the new size.
  [[nodiscard]] bool resize(char*& owner, std::size_t newSize);
  // Releases the block bound to `owner` and sets `owner` to null; a null owner is ignored.
  void release(char*& owner);

  // The size of the block bound to `owner`; 0 for a null owner.
  std::size_t blockSize(char* const& owner) const;
  // The bytes of all blocks together, as their owners asked for them; the limit bounds this.
  std::size_t usedBytes() const;
  std::size_t capacityLimit() const;
  // Tests lower the limit to reach the refusals; blocks already there stay.
  void setCapacityLimit(std::size_t limit);

 private:
  struct BlockHeader;

  BlockHeader* headerAt(std::size_t offset) const;
  std::size_t offsetOf(char* const& owner) const;
  // True when the blocks may take `extra` more bytes under the limit.
  bool allows(std::size_t extra) const;
  // Makes the area hold at least `bytes`, moving every block into a larger one when it must.
  bool reserve(std::size_t bytes);
  // Moves the blocks from `from` to the end of the area by `to - from` bytes and rebinds them.
  void shiftTail(std::size_t from, std::size_t to);
  // Points the owner field of every block from `from` to the end at its block.
  void bindOwners(std::size_t from);

  std::unique_ptr<std::byte[]> area_;  // the blocks, each behind its header; null until the first
  std::size_t areaSize_ = 0;           // bytes of the area
  std::size_t end_ = 0;                // end of the last block: the blocks fill [0, end_) gaplessly
  std::size_t usedBytes_ = 0;          // the sizes of all blocks added up
  std::size_t capacityLimit_;          // the most that usedBytes_ may grow to
};

// The allocator for the file editors' texts of the program state in force
// (system/program_state.h).
BufferAllocator& bufferAllocator();

}  // namespace quorlane
