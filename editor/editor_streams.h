// The editor's types in object streams, under the numbers the program gives them.
//
//   70 EditorView        view record; the horizontal bar, vertical bar and indicator (16-bit
//                        sibling references, 0 for none); bufferSize (16); undoEnabled (8)
//   71 EmbeddedEditor    the EditorView record; textLength (16); the text in logical order
//   72 FileEditorView    the EditorView record; the name's length (8) and bytes;
//                        selectionStart, selectionEnd, cursorOffset (16 each)
//   73 PositionIndicator the plain view record
//   74 EditorWindow      the window record; the editor's place among the subviews (16)
//
// A loaded editor has auto-indent off and holds its redraw lock until it is first exposed. A
// file editor reads its file again once the whole stream has been accepted, and takes the
// stored selection back only when it fits the text read. A name longer than its 8-bit length
// can tell is not stored: the stream is refused (BadLength), since a cut name names another
// file.
#pragma once

#include <cstdint>

#include "system/buffer_allocator.h"
#include "system/program_state.h"

namespace quorlane {

inline constexpr std::uint16_t kStreamEditorView = 70;
inline constexpr std::uint16_t kStreamEmbeddedEditor = 71;
inline constexpr std::uint16_t kStreamFileEditorView = 72;
inline constexpr std::uint16_t kStreamPositionIndicator = 73;
inline constexpr std::uint16_t kStreamEditorWindow = 74;

// Registers the editor's types with the stream registry of the program state in force; loaded
// file editors keep their text in `allocator`.
void registerEditorStreamTypes(BufferAllocator& allocator = bufferAllocator());

}  // namespace quorlane
