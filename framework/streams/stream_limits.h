// What a stored record may hold, the same for the writer and the reader, so that whatever is
// written can be read back and anything else is refused before it is built.
#pragma once

#include <cstddef>

#include "framework/core/rect.h"

namespace quorlane {

// Every coordinate of a stored rectangle lies within ±this, and its corners are in order.
inline constexpr int kStreamCoordinateLimit = 4096;
// Groups inside groups, the outermost counted: deeper nesting is refused.
inline constexpr int kStreamNestingLimit = 16;
// Every value, bound and step of a stored scroll bar lies within ±this: past the lines of the
// longest text, and small enough that a bar of any storable length works out its thumb and
// its steps without overflow.
inline constexpr int kStreamScrollLimit = 65536;

// True when a view may have `rect` as its bounds.
inline bool storableRect(const Rect& rect) {
  const auto within = [](int v) {
    return v >= -kStreamCoordinateLimit && v <= kStreamCoordinateLimit;
  };
  return within(rect.a.x) && within(rect.a.y) && within(rect.b.x) && within(rect.b.y) &&
         rect.a.x <= rect.b.x && rect.a.y <= rect.b.y;
}

// True when a scroll bar may hold `value` as its value, a bound or a step.
inline bool storableScrollValue(int value) {
  return value >= -kStreamScrollLimit && value <= kStreamScrollLimit;
}

// The place of the subview at `frontIndex` (from the front, 0 up) of `count` subviews, in the
// order they are stored (from the back, 1 up), and back.
inline int storedPlace(int frontIndex, int count) {
  return count - frontIndex;
}
inline int frontIndexOf(int storedPlace, int count) {
  return count - storedPlace;
}

}  // namespace quorlane
