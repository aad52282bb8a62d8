/*
 * Keeps a value within a range, shows it as a thumb between two arrows and lets the mouse change
 * it. Presses, drags and wheel steps are turned into a new value that goes through setValue to
 * setParams, the one place that clamps, stores, redraws and broadcasts. thumbPosition and valueAt
 * convert between values and cells in opposite directions and must be changed together, or a
 * dragged thumb would not stay under the pointer.
 */
#include "framework/controls/scroll_bar.h"

#include <algorithm>
#include <string_view>

#include "framework/core/commands.h"
#include "framework/core/draw_buffer.h"
#include "framework/core/group.h"

namespace quorlane {

namespace {

using namespace std::string_view_literals;
constexpr std::string_view kScrollBarPalette = "\x04\x05\x05"sv;

// Glyphs (CP866).
constexpr std::uint8_t kUpArrow = 0x1E;     // ▲
constexpr std::uint8_t kDownArrow = 0x1F;   // ▼
constexpr std::uint8_t kLeftArrow = 0x11;   // ◄
constexpr std::uint8_t kRightArrow = 0x10;  // ►
constexpr std::uint8_t kShade = 0xB1;       // ▒
constexpr std::uint8_t kThumbGlyph = 0xFE;  // ■

}  // namespace

ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) {
  // A vertical bar stays on its owner's right edge, a horizontal one on the bottom edge; both
  // stretch along with the owner.
  growMode = vertical() ? GrowLoX | GrowHiX | GrowHiY : GrowLoY | GrowHiX | GrowHiY;
  eventMask |= EvMouseWheel;
}

Palette ScrollBar::getPalette() const {
  return Palette{kScrollBarPalette};
}

int ScrollBar::length() const {
  return std::max(3, vertical() ? size.y : size.x);
}

int ScrollBar::thumbPosition() const {
  const int range = maxVal - minVal;
  // A range of a single value has nothing to divide by; the thumb rests next to the first arrow.
  if (range <= 0) return 1;
  // Adding half the range rounds to the nearest cell. For 0 to 100 on 13 cells, the value 50 gives
  // (500 + 50) / 100 = 5, plus 1 for the arrow: cell 6.
  return ((value - minVal) * (length() - 3) + range / 2) / range + 1;
}

int ScrollBar::valueAt(int position) const {
  const int span = length() - 3;
  // With a single cell between the arrows the pointer's place tells nothing, so the value stays.
  if (span <= 0) return value;
  const int cell = std::clamp(position, 1, length() - 2);
  // Cell 1 gives the minimum and the last cell before the arrow the maximum. On 13 cells with 0 to
  // 100, cell 6 gives (500 + 5) / 10 = 50. When there are more values than cells, several share
  // one cell and a drag reaches just one of them.
  return minVal + ((cell - 1) * (maxVal - minVal) + span / 2) / span;
}

ScrollBar::Part ScrollBar::partAt(Point local) const {
  if (!getExtent().contains(local)) return Part::None;
  const int p = along(local);
  if (p == 0) return Part::ArrowBack;
  if (p == length() - 1) return Part::ArrowForward;
  const int thumb = thumbPosition();
  if (p == thumb) return Part::Thumb;
  return p < thumb ? Part::PageBack : Part::PageForward;
}

int ScrollBar::stepFor(Part part) const {
  switch (part) {
    case Part::ArrowBack:
      return -arrowStep;
    case Part::ArrowForward:
      return arrowStep;
    case Part::PageBack:
      return -pageStep;
    case Part::PageForward:
      return pageStep;
    case Part::None:
    case Part::Thumb:
      break;
  }
  return 0;
}

void ScrollBar::draw() {
  const int n = length();
  DrawBuffer b(n);
  b.moveChar(0, vertical() ? kUpArrow : kLeftArrow, mapColor(kArrows), 1);
  b.moveChar(1, kShade, mapColor(kPage), n - 2);
  b.moveChar(n - 1, vertical() ? kDownArrow : kRightArrow, mapColor(kArrows), 1);
  // Drawn last, over the shade that already covers the whole page area.
  b.moveChar(thumbPosition(), kThumbGlyph, mapColor(kThumb), 1);
  if (vertical())
    writeBuf(0, 0, 1, n, b);
  else
    writeLine(0, 0, n, 1, b);
}

void ScrollBar::setParams(int newValue, int min, int max, int page, int arrow) {
  // Raising the maximum first gives the clamp below a valid range: a minimum of 5 with a maximum
  // of 2 leaves 5 as the only value.
  max = std::max(max, min);
  newValue = std::max(std::min(newValue, max), min);
  const bool valueChanged = newValue != value;
  // Repeating the current settings neither redraws nor broadcasts, so an owner's view may call
  // this while it handles the bar's own broadcast.
  if (!valueChanged && min == minVal && max == maxVal && page == pageStep && arrow == arrowStep)
    return;
  value = newValue;
  minVal = min;
  maxVal = max;
  pageStep = page;
  arrowStep = arrow;
  drawView();
  // Sent after the fields are stored, because receivers read the new value from the bar itself.
  if (valueChanged) message(owner, EvBroadcast, CmdScrollBarChanged, this);
}

void ScrollBar::setValue(int newValue) {
  setParams(newValue, minVal, maxVal, pageStep, arrowStep);
}

void ScrollBar::setRange(int min, int max) {
  setParams(value, min, max, pageStep, arrowStep);
}

void ScrollBar::setStep(int page, int arrow) {
  setParams(value, minVal, maxVal, page, arrow);
}

void ScrollBar::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == EvMouseWheel) {
    setValue(value + event.mouse.wheel * kWheelLines * arrowStep);
    event.clear();
    return;
  }
  if (event.what != EvMouseDown) return;
  // Goes out before the value changes, so a list that belongs to the bar can select itself first.
  message(owner, EvBroadcast, CmdScrollBarClicked, this);
  const Part part = partAt(makeLocal(event.mouse.where));
  if (part == Part::Thumb) {
    while (mouseEvent(event, EvMouseMove)) setValue(valueAt(along(makeLocal(event.mouse.where))));
    // Applies the place held in `event` once the drag loop has ended, which also covers a press
    // without any movement.
    setValue(valueAt(along(makeLocal(event.mouse.where))));
  } else if (part != Part::None) {
    // The press steps at once; each auto-repeat steps again while the pointer stays on the
    // part, so a page press stops once the thumb has reached the pointer.
    do {
      if (partAt(makeLocal(event.mouse.where)) == part) setValue(value + stepFor(part));
    } while (mouseEvent(event, EvMouseAuto));
  }
  event.clear();
}

}  // namespace quorlane
