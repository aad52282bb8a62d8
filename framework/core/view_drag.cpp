// Moving and resizing a view: by the mouse, following the pointer from a press, or by keys, a
// step a key, through one table of what each key does.
#include <algorithm>
#include <iterator>

#include "framework/core/group.h"
#include "framework/core/view.h"
#include "terminal/input_event.h"
#include "terminal/key_codes.h"

namespace quorlane {

void View::moveGrow(Point position, Point newSize, const Rect& limits, Point minSize, Point maxSize,
                    std::uint8_t mode) {
  newSize = clampSize(newSize, minSize, maxSize);
  // Some part of the view stays inside the limits, whatever the mode.
  position.x = std::min(std::max(position.x, limits.a.x - newSize.x + 1), limits.b.x - 1);
  position.y = std::min(std::max(position.y, limits.a.y - newSize.y + 1), limits.b.y - 1);
  if (mode & DragLimitLoX) position.x = std::max(position.x, limits.a.x);
  if (mode & DragLimitLoY) position.y = std::max(position.y, limits.a.y);
  if (mode & DragLimitHiX) position.x = std::min(position.x, limits.b.x - newSize.x);
  if (mode & DragLimitHiY) position.y = std::min(position.y, limits.b.y - newSize.y);
  locate({position, position + newSize});
}

namespace {

// What a key does while a view is moved or resized by keys.
enum class KeyStep : std::uint8_t {
  Cell,     // one cell that way: a move, or with Shift a resize where the mode lets the view grow
  Jump,     // a move by the distance given
  ToLimit,  // a move that way up to the limits
};

struct DragKey {
  std::uint16_t keyCode;
  KeyStep step;
  Point way;  // the direction, or the distance of a jump
};

constexpr DragKey kDragKeys[] = {
    {kKeyLeft, KeyStep::Cell, {-1, 0}},     {kKeyRight, KeyStep::Cell, {1, 0}},
    {kKeyUp, KeyStep::Cell, {0, -1}},       {kKeyDown, KeyStep::Cell, {0, 1}},
    {kKeyCtrlLeft, KeyStep::Jump, {-8, 0}}, {kKeyCtrlRight, KeyStep::Jump, {8, 0}},
    {kKeyHome, KeyStep::ToLimit, {-1, 0}},  {kKeyEnd, KeyStep::ToLimit, {1, 0}},
    {kKeyPgUp, KeyStep::ToLimit, {0, -1}},  {kKeyPgDn, KeyStep::ToLimit, {0, 1}},
};

// The top-left corner of a view at `position` of `size` moved as far as `limits` go in the
// direction `way`.
Point atLimit(Point position, Point size, const Rect& limits, Point way) {
  if (way.x != 0) position.x = way.x < 0 ? limits.a.x : limits.b.x - size.x;
  if (way.y != 0) position.y = way.y < 0 ? limits.a.y : limits.b.y - size.y;
  return position;
}

// The bounds `key` gives a view at `bounds` that is moved or resized by keys in `mode` within
// `limits`; the same bounds for a key that takes no step.
Rect keyStep(const KeyEvent& key, std::uint8_t mode, const Rect& bounds, const Rect& limits) {
  const auto* entry = std::find_if(std::begin(kDragKeys), std::end(kDragKeys),
                                   [&](const DragKey& k) { return k.keyCode == key.keyCode; });
  if (entry == std::end(kDragKeys)) return bounds;
  const bool move = (mode & DragMove) != 0;
  Point position = bounds.a;
  Point size = bounds.b - bounds.a;
  switch (entry->step) {
    case KeyStep::Cell:
      if ((key.modifiers & kModAnyShift) && (mode & DragGrow))
        size += entry->way;
      else if (move)
        position += entry->way;
      break;
    case KeyStep::Jump:
      if (move) position += entry->way;
      break;
    case KeyStep::ToLimit:
      if (move) position = atLimit(position, size, limits, entry->way);
      break;
  }
  return {position, position + size};
}

}  // namespace

// The limits and sizes of a drag. Those that are the owner's own follow the owner when it is
// resized during the drag (the terminal resized midway), so the view is not left out of sight.
struct View::DragLimits {
  Rect limits;       // where some part of the view stays
  Point minSize;     // the smallest size
  Point maxSize;     // the largest size
  bool ownerLimits;  // the limits are the owner's extent
  bool ownerMax;     // the largest size is the owner's

  // Takes the owner's extent and size again where they are followed.
  void follow(const Group& owner) {
    if (ownerLimits) limits = owner.getExtent();
    if (ownerMax) maxSize = owner.size;
  }
};

void View::dragView(Event& event, std::uint8_t mode, Rect limits, Point minSize, Point maxSize) {
  if (owner == nullptr) return;
  DragLimits drag{limits, minSize, maxSize, limits == owner->getExtent(), maxSize == owner->size};
  setState(StateDragging, true);
  if (event.what == EvMouseDown)
    dragByMouse(event, mode, drag);
  else
    dragByKeys(event, mode, drag);
  setState(StateDragging, false);
}

void View::dragByMouse(Event& event, std::uint8_t mode, DragLimits& drag) {
  const bool move = (mode & DragMove) != 0;
  const Point press = owner->makeLocal(event.mouse.where);
  // A move keeps the pointer's place relative to the top-left corner; a resize keeps the cell
  // under the pointer in its place relative to the bottom-right corner.
  const Point offset = move ? origin - press : size - (press - origin);
  do {
    drag.follow(*owner);
    const Point pointer = owner->makeLocal(event.mouse.where) + offset;
    if (move)
      moveGrow(pointer, size, drag.limits, drag.minSize, drag.maxSize, mode);
    else
      moveGrow(origin, pointer - origin, drag.limits, drag.minSize, drag.maxSize, mode);
  } while (mouseEvent(event, EvMouseMove));
}

void View::dragByKeys(Event& event, std::uint8_t mode, DragLimits& drag) {
  const Rect saved = getBounds();
  for (;;) {
    getEvent(event);
    // The terminal is gone: no key will ever end the move, so it ends where it is.
    if (terminalLost()) break;
    if (event.what != EvKeyDown) continue;
    if (event.keyDown.keyCode == kKeyEnter) break;
    if (event.keyDown.keyCode == kKeyEsc) {
      locate(saved);
      break;
    }
    drag.follow(*owner);
    const Rect next = keyStep(event.keyDown, mode, getBounds(), drag.limits);
    moveGrow(next.a, next.b - next.a, drag.limits, drag.minSize, drag.maxSize, mode);
  }
  event.clear();
}

}  // namespace quorlane
