// The program-wide state: the object heap with its bound, the text-block allocator, the
// file-open mode, and the parts that the layers above hang beside them (the framework's enabled
// commands and history lists, say). One owner holds it all. The application sets one up when it
// starts and tears it down when it ends; a test that uses these services without an application
// sets up its own. The state set up last and not yet torn down is the one in force, and the
// program's names for its pieces (objectHeap(), bufferAllocator(), fileOpenMode(), the
// framework's View::enableCommand and historyAdd, ...) reach that one.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "system/buffer_allocator.h"
#include "system/file_open_mode.h"
#include "system/object_heap.h"

namespace quorlane {

class ProgramState {
 public:
  // The program-wide state of a layer above: a default-constructible type derived from Part,
  // reached with `ProgramState::current().part<T>()`. The system layer needs to know nothing of
  // it; each state makes its own when it is first asked for.
  class Part {
   public:
    Part() = default;
    virtual ~Part() = default;
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;
  };

  // Sets up a state whose object heap holds `heapParagraphs` paragraphs, and puts it in force.
  explicit ProgramState(std::size_t heapParagraphs = ObjectHeap::kDefaultParagraphs);
  // Tears the state down, its parts first (the last made first; none may reach another part on
  // its way out), and puts the state that was in force before it back. Every object of its heap
  // and block of its allocator must be gone by then.
  ~ProgramState();
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  // The state in force. One must be set up: the program stops, saying so, when none is.
  static ProgramState& current();
  // The heap, of any state set up and not yet torn down, whose arena holds `block`; null when
  // none does.
  static ObjectHeap* heapOwning(const void* block);

  ObjectHeap& heap() { return heap_; }
  BufferAllocator& buffers() { return buffers_; }
  FileOpenMode fileOpenMode() const { return fileOpenMode_; }
  void setFileOpenMode(FileOpenMode mode) { fileOpenMode_ = mode; }

  // This state's part of type P, made on first use and torn down with the state.
  template <class P>
  P& part() {
    static_assert(std::is_base_of_v<Part, P> && std::is_default_constructible_v<P>);
    const std::size_t slot = slotOf<P>();
    if (slot < bySlot_.size() && bySlot_[slot] != nullptr) return static_cast<P&>(*bySlot_[slot]);
    return static_cast<P&>(adopt(slot, std::make_unique<P>()));
  }

 private:
  // Each part type's index into bySlot_, the same in every state, given out on first use.
  template <class P>
  static std::size_t slotOf() {
    static const std::size_t slot = nextSlot_.fetch_add(1);
    return slot;
  }
  Part& adopt(std::size_t slot, std::unique_ptr<Part> part);

  static inline std::atomic<std::size_t> nextSlot_{0};  // the next part type's slot

  ObjectHeap heap_;          // the views, windows, dialogs, menus, their strings
  BufferAllocator buffers_;  // the file editors' text blocks
  FileOpenMode fileOpenMode_ = FileOpenMode::ReadWrite;  // how openFile opens an existing file
  std::vector<std::unique_ptr<Part>> parts_;  // the parts made, in the order they were made
  std::vector<Part*> bySlot_;                 // the same by slot; null for a part not made
  ProgramState* previous_;                    // the state in force before this one, or none
};

}  // namespace quorlane
