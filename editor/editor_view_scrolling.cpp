// What part of the text the view shows, and which offset a screen point falls on.
#include <algorithm>

#include "editor/editor_view.h"

namespace quorlane {

namespace {

// Into 0..limit, the upper bound first, so that a negative limit gives 0.
int clampToLimit(int value, int limit) {
  return std::max(0, std::min(value, limit));
}

}  // namespace

void EditorView::clampScroll() {
  scrollPos.x = clampToLimit(scrollPos.x, textExtent.x - size.x);
  scrollPos.y = clampToLimit(scrollPos.y, textExtent.y - size.y);
}

void EditorView::scrollTo(int column, int line) {
  const Point target{clampToLimit(column, textExtent.x - size.x),
                     clampToLimit(line, textExtent.y - size.y)};
  if (target == scrollPos) return;
  scrollPos = target;
  requestUpdate(RedrawView);
}

void EditorView::changeBounds(const Rect& bounds) {
  View::changeBounds(bounds);
  clampScroll();
  requestUpdate(RedrawView);
}

bool EditorView::isCursorVisible() const {
  return scrollPos.y <= cursorPos.y && cursorPos.y < scrollPos.y + size.y;
}

void EditorView::keepCursorVisible(bool center) {
  if (center) {
    scrollTo(cursorPos.x - size.x + 1, cursorPos.y - size.y / 2);
  } else {
    scrollTo(std::max(cursorPos.x - size.x + 1, std::min(scrollPos.x, cursorPos.x)),
             std::max(cursorPos.y - size.y + 1, std::min(scrollPos.y, cursorPos.y)));
  }
}

std::uint16_t EditorView::mouseToOffset(Point where) {
  const Point local = makeLocal(where);
  const int column = clampToLimit(local.x, size.x - 1);
  const int row = clampToLimit(local.y, size.y - 1);
  const std::uint16_t lineStart = storage_.moveLines(topOffset, row + scrollPos.y - topLine);
  return storage_.offsetAtColumn(lineStart, column + scrollPos.x);
}

}  // namespace quorlane
