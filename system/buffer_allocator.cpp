// The text-block area: blocks lie one behind the other, each behind a header naming its owner's
// pointer field, so any move of a stretch of blocks ends by walking it and rewriting the fields.
#include "system/buffer_allocator.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

namespace quorlane {

// In front of every block; the block's bytes follow it at once.
struct BufferAllocator::BlockHeader {
  char** owner;      // the pointer field this block is bound to
  std::size_t size;  // the block's size as its owner asked for it
};

namespace {

constexpr std::size_t kFirstArea = 64 * 1024;
// Larger blocks are refused outright, so that no sum of offsets below can overflow.
constexpr std::size_t kLargestBlock = std::numeric_limits<std::size_t>::max() / 4;

// The room a block of `size` takes in the area: its header, then its bytes rounded up so that
// the header behind it stays aligned.
constexpr std::size_t extentOf(std::size_t size, std::size_t header) {
  return header + (size + header - 1) / header * header;
}

}  // namespace

BufferAllocator::BufferAllocator(std::size_t capacityLimit) : capacityLimit_(capacityLimit) {}

BufferAllocator::~BufferAllocator() = default;

BufferAllocator::BlockHeader* BufferAllocator::headerAt(std::size_t offset) const {
  return std::launder(reinterpret_cast<BlockHeader*>(area_.get() + offset));
}

std::size_t BufferAllocator::offsetOf(char* const& owner) const {
  assert(owner != nullptr);
  const auto offset = static_cast<std::size_t>(reinterpret_cast<std::byte*>(owner) - area_.get()) -
                      sizeof(BlockHeader);
  assert(headerAt(offset)->owner == &owner && "the field holds no block of this allocator");
  return offset;
}

bool BufferAllocator::allows(std::size_t extra) const {
  return extra <= kLargestBlock && usedBytes_ <= capacityLimit_ &&
         extra <= capacityLimit_ - usedBytes_;
}

bool BufferAllocator::reserve(std::size_t bytes) {
  if (bytes <= areaSize_) return true;
  std::size_t size = std::max({bytes, kFirstArea, areaSize_ <= kLargestBlock ? areaSize_ * 2 : 0});
  std::unique_ptr<std::byte[]> area(new (std::nothrow) std::byte[size]);
  if (!area && size > bytes) {
    size = bytes;
    area.reset(new (std::nothrow) std::byte[size]);
  }
  if (!area) return false;
  if (end_ > 0) std::memcpy(area.get(), area_.get(), end_);
  area_ = std::move(area);
  areaSize_ = size;
  bindOwners(0);
  return true;
}

void BufferAllocator::shiftTail(std::size_t from, std::size_t to) {
  if (from == to) return;
  if (end_ > from) std::memmove(area_.get() + to, area_.get() + from, end_ - from);
  end_ = end_ - from + to;
  bindOwners(to);
}

void BufferAllocator::bindOwners(std::size_t from) {
  for (std::size_t offset = from; offset < end_;) {
    BlockHeader* header = headerAt(offset);
    *header->owner = reinterpret_cast<char*>(header + 1);
    offset += extentOf(header->size, sizeof(BlockHeader));
  }
}

bool BufferAllocator::allocate(char*& owner, std::size_t size) {
  owner = nullptr;
  if (!allows(size)) return false;
  const std::size_t extent = extentOf(size, sizeof(BlockHeader));
  if (!reserve(end_ + extent)) return false;
  auto* header = ::new (area_.get() + end_) BlockHeader{&owner, size};
  end_ += extent;
  usedBytes_ += size;
  owner = reinterpret_cast<char*>(header + 1);
  return true;
}

bool BufferAllocator::resize(char*& owner, std::size_t newSize) {
  std::size_t offset = offsetOf(owner);
  const std::size_t oldSize = headerAt(offset)->size;
  if (newSize > oldSize && !allows(newSize - oldSize)) return false;
  const std::size_t oldExtent = extentOf(oldSize, sizeof(BlockHeader));
  const std::size_t newExtent = extentOf(newSize, sizeof(BlockHeader));
  if (newExtent > oldExtent) {
    if (!reserve(end_ + (newExtent - oldExtent))) return false;
    offset = offsetOf(owner);  // the area may have moved
  }
  shiftTail(offset + oldExtent, offset + newExtent);
  headerAt(offset)->size = newSize;
  usedBytes_ = usedBytes_ - oldSize + newSize;
  return true;
}

void BufferAllocator::release(char*& owner) {
  if (owner == nullptr) return;
  const std::size_t offset = offsetOf(owner);
  const std::size_t size = headerAt(offset)->size;
  shiftTail(offset + extentOf(size, sizeof(BlockHeader)), offset);
  usedBytes_ -= size;
  owner = nullptr;
}

std::size_t BufferAllocator::blockSize(char* const& owner) const {
  return owner == nullptr ? 0 : headerAt(offsetOf(owner))->size;
}

std::size_t BufferAllocator::usedBytes() const {
  return usedBytes_;
}

std::size_t BufferAllocator::capacityLimit() const {
  return capacityLimit_;
}

void BufferAllocator::setCapacityLimit(std::size_t limit) {
  capacityLimit_ = limit;
}

}  // namespace quorlane
