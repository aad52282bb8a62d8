#include "tools/free_memory_display.h"

#include <string>

#include "framework/core/draw_buffer.h"
#include "system/object_heap.h"

namespace quorlane {

namespace {

// The menu bar's normal text, through the application's palette.
constexpr std::uint8_t kFigureColor = 2;

std::int32_t heapFree() {
  return static_cast<std::int32_t>(objectHeap().freeBytes());
}

}  // namespace

FreeMemoryDisplay::FreeMemoryDisplay(const Rect& bounds) : View(bounds) {}

void FreeMemoryDisplay::draw() {
  lastFree = heapFree();
  std::string figure = std::to_string(lastFree);
  // Right-aligned in the view's width; a longer figure keeps its first digits in view.
  if (figure.size() < static_cast<std::size_t>(size.x))
    figure.insert(0, static_cast<std::size_t>(size.x) - figure.size(), ' ');
  const std::uint8_t color = mapColor(kFigureColor);
  DrawBuffer line(size.x);
  line.moveChar(0, ' ', color, size.x);
  line.moveStr(0, figure, color);
  writeLine(0, 0, size.x, 1, line);
}

void FreeMemoryDisplay::refresh() {
  if (heapFree() != lastFree) drawView();
}

}  // namespace quorlane
