// The Cyrillic repairs: byte-for-byte rewrites of the text in place, through the code tables.
// They change neither the text's length nor any position, and are not edits: the modified
// mark and the undo step stay as they were.
#include <cstring>
#include <span>

#include "editor/code_table.h"
#include "editor/editor_globals.h"
#include "editor/editor_view.h"

namespace quorlane {

namespace {

// The bytes of `run` through `map`. The map is copied first, so the compiler knows the stores
// into the text cannot change it.
void remapRun(std::span<char> run, const std::uint8_t* map) {
  std::uint8_t local[256];
  std::memcpy(local, map, sizeof local);
  auto* p = reinterpret_cast<unsigned char*>(run.data());
  for (std::size_t i = 0; i < run.size(); ++i) p[i] = local[p[i]];
}

// Н, у and р written as the Latin H, y and p that look the same. Compares and selects only,
// so the compiler makes it a vector loop.
void substituteLookalikes(std::span<char> run) {
  auto* p = reinterpret_cast<unsigned char*>(run.data());
  for (std::size_t i = 0; i < run.size(); ++i) {
    const unsigned char b = p[i];
    p[i] = b == 0x8D ? 'H' : b == 0xE3 ? 'y' : b == 0xE0 ? 'p' : b;
  }
}

}  // namespace

void EditorView::remapBytes(std::uint16_t from, std::uint16_t to, const std::uint8_t* map) {
  for (const std::span<char> run : storage_.writableRuns(from, to)) remapRun(run, map);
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
    remapBytes(0, storage_.textLength(), map.data());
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
  for (const std::span<char> run : storage_.writableRuns(0, storage_.textLength()))
    substituteLookalikes(run);
}

}  // namespace quorlane
