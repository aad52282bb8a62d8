// The object heap's arena: blocks carved first-fit from an address-ordered list of free blocks,
// else from the space above the top; a released block joins its free neighbours, and a block
// released at the top gives its space back to the top.
#include "system/object_heap.h"

#include <cassert>
#include <limits>
#include <new>

namespace quorlane {

// In front of every block, free or in use. One paragraph, so the block behind it stays aligned.
struct ObjectHeap::BlockHeader {
  std::size_t size;  // bytes of the whole block, this header included; a multiple of kParagraph
  std::size_t next;  // free: offset of the next free block above, or kNoBlock; in use: kInUse
};

namespace {

constexpr std::size_t kNoBlock = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kInUse = kNoBlock - 1;

}  // namespace

ObjectHeap::ObjectHeap(std::size_t capacity)
    : arena_(new (std::nothrow) Paragraph[capacity / kParagraph]), firstFree_(kNoBlock) {
  static_assert(sizeof(Paragraph) == kParagraph && alignof(Paragraph) <= kParagraph,
                "a paragraph must align any object");
  static_assert(sizeof(BlockHeader) == kParagraph);
  if (arena_) capacity_ = capacity / kParagraph * kParagraph;
}

ObjectHeap::~ObjectHeap() = default;

ObjectHeap::BlockHeader* ObjectHeap::headerAt(std::size_t offset) const {
  return std::launder(reinterpret_cast<BlockHeader*>(arena_[offset / kParagraph].bytes));
}

std::size_t ObjectHeap::offsetOf(const BlockHeader* header) const {
  return static_cast<std::size_t>(reinterpret_cast<const std::byte*>(header) - arena_[0].bytes);
}

void* ObjectHeap::allocate(std::size_t size) {
  // Larger requests cannot fit, and refusing them here keeps the rounding below from overflowing.
  if (size > capacity_) return nullptr;
  const std::size_t paragraphs = size == 0 ? 1 : (size + kParagraph - 1) / kParagraph;
  const std::size_t need = (paragraphs + 1) * kParagraph;

  BlockHeader* block = nullptr;
  for (std::size_t* link = &firstFree_; *link != kNoBlock; link = &headerAt(*link)->next) {
    BlockHeader* candidate = headerAt(*link);
    if (candidate->size < need) continue;
    if (candidate->size == need) {
      *link = candidate->next;
    } else {
      // The front is taken; the rest stays free in the same place of the list.
      const std::size_t restOffset = *link + need;
      ::new (arena_[restOffset / kParagraph].bytes)
          BlockHeader{candidate->size - need, candidate->next};
      *link = restOffset;
    }
    block = candidate;
    break;
  }
  if (block == nullptr) {
    if (capacity_ - top_ < need) return nullptr;
    block = ::new (arena_[top_ / kParagraph].bytes) BlockHeader{};
    top_ += need;
  }
  block->size = need;
  block->next = kInUse;
  usedBytes_ += need;
  return block + 1;
}

void ObjectHeap::release(void* pointer) {
  if (pointer == nullptr) return;
  assert(owns(pointer));
  BlockHeader* block = static_cast<BlockHeader*>(pointer) - 1;
  assert(block->next == kInUse && "released twice or not a block of this heap");
  const std::size_t offset = offsetOf(block);
  usedBytes_ -= block->size;

  // Find the free neighbours: `prev` below the block, `*link` above it.
  std::size_t prev = kNoBlock;
  std::size_t* prevLink = nullptr;
  std::size_t* link = &firstFree_;
  while (*link != kNoBlock && *link < offset) {
    prev = *link;
    prevLink = link;
    link = &headerAt(prev)->next;
  }
  const bool joinsPrev = prev != kNoBlock && prev + headerAt(prev)->size == offset;

  if (offset + block->size == top_) {
    // The highest block: its space, and that of a free block right below it, goes above the top.
    if (joinsPrev) {
      top_ = prev;
      *prevLink = kNoBlock;
    } else {
      top_ = offset;
    }
    return;
  }
  if (*link != kNoBlock && offset + block->size == *link) {
    const BlockHeader* above = headerAt(*link);
    block->size += above->size;
    block->next = above->next;
  } else {
    block->next = *link;
  }
  if (joinsPrev) {
    BlockHeader* below = headerAt(prev);
    below->size += block->size;
    below->next = block->next;
  } else {
    *link = offset;
  }
}

void* ObjectHeap::do_allocate(std::size_t bytes, std::size_t alignment) {
  if (alignment <= kParagraph) {
    if (void* block = allocate(bytes)) return block;
  }
  return std::pmr::new_delete_resource()->allocate(bytes, alignment);
}

void ObjectHeap::do_deallocate(void* block, std::size_t bytes, std::size_t alignment) {
  if (owns(block)) {
    release(block);
  } else {
    std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
  }
}

bool ObjectHeap::owns(const void* block) const {
  if (capacity_ == 0) return false;
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  const auto start = reinterpret_cast<std::uintptr_t>(arena_.get());
  return address >= start && address - start < capacity_;
}

std::size_t ObjectHeap::freeBytes() const {
  return capacity_ - usedBytes_;
}

std::size_t ObjectHeap::capacity() const {
  return capacity_;
}

}  // namespace quorlane
