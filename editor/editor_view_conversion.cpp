// The Cyrillic repairs: byte-for-byte rewrites of the text in place, through the code tables.
// They change neither the text's length nor any position, and are not edits: the modified
// mark and the undo step stay as they were.
#include <algorithm>
#include <cstring>

#include "editor/code_table.h"
#include "editor/editor_globals.h"
#include "editor/editor_view.h"

namespace quorlane {

namespace {

// The run [from, to) of `bytes` through `map`. The map is copied first, so the compiler knows
// the stores into the text cannot change it.
void remapRun(char* bytes, std::size_t from, std::size_t to, const std::uint8_t* map) {
  std::uint8_t local[256];
  std::memcpy(local, map, sizeof local);
  auto* p = reinterpret_cast<unsigned char*>(bytes);
  for (std::size_t i = from; i < to; ++i) p[i] = local[p[i]];
}

// Н, у and р written as the Latin H, y and p that look the same. Compares and selects only,
// so the compiler makes it a vector loop.
void substituteLookalikes(char* bytes, std::size_t count) {
  auto* p = reinterpret_cast<unsigned char*>(bytes);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char b = p[i];
    p[i] = b == 0x8D ? 'H' : b == 0xE3 ? 'y' : b == 0xE0 ? 'p' : b;
  }
}

}  // namespace

void EditorView::remapBytes(std::uint16_t from, std::uint16_t to, const std::uint8_t* map) {
  // The part before the gap, then the part after it.
  if (from < cursorOffset) remapRun(buffer, from, std::min(to, cursorOffset), map);
  if (to > cursorOffset) remapRun(buffer + gapLength, std::max(from, cursorOffset), to, map);
}

void EditorView::convertToCp866() {
  // Before any repair command has chosen the tables there is nothing to convert between.
  const EditorGlobals& globals = editorGlobals();
  const auto known = [](std::uint8_t table) { return table >= 1 && table <= kCodeTableCount; };
  if (!known(globals.conversionSource) || !known(globals.conversionTarget)) {
    requestUpdate(RedrawView);
    return;
  }
  ByteMap map =
      pairTables(codeTable(globals.conversionSource), codeTable(globals.conversionTarget));
  // Bytes below 0x80 are never letters of these code pages.
  for (std::size_t b = 0; b < 0x80; ++b) map[b] = static_cast<std::uint8_t>(b);
  if (hasSelection())
    remapBytes(selectionStart, selectionEnd, map.data());
  else
    remapBytes(0, textLength, map.data());
  requestUpdate(RedrawView);
}

void EditorView::convertFromWin() {
  editorGlobals().conversionSource = CodeTableWin1251;
  editorGlobals().conversionTarget = CodeTableCp866;
  convertToCp866();
}

void EditorView::convertFromKoi8() {
  editorGlobals().conversionSource = CodeTableKoi8;
  editorGlobals().conversionTarget = CodeTableCp866;
  convertToCp866();
}

void EditorView::fixKeyboardLayout() {
  static const ByteMap layout =
      pairTables(codeTable(CodeTableLatinKeys), codeTable(CodeTableCyrillicKeys));
  remapBytes(selectionStart, selectionEnd, layout.data());
  requestUpdate(RedrawView);
}

void EditorView::applyLookalikeSubstitution() {
  substituteLookalikes(buffer, cursorOffset);
  substituteLookalikes(buffer + cursorOffset + gapLength,
                       static_cast<std::size_t>(textLength - cursorOffset));
}

}  // namespace quorlane
