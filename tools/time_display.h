// The clock on the menu-bar row: the time of day as hh:mm:ss in the menu bar's text colour,
// redrawn only when the second it reads has moved on from the one it shows. The program's idle
// work calls `refresh`; the clock never takes input or the focus.
#pragma once

#include <cstdint>
#include <string>

#include "framework/core/heap_containers.h"
#include "framework/core/rect.h"
#include "framework/core/view.h"
#include "tools/clock.h"

namespace quorlane {

// The time last shown: six words, of which only the hour, minute and second are kept.
struct ShownTime {
  static constexpr std::uint16_t kNone = 0xFFFF;  // nothing shown yet
  std::uint16_t year = kNone;
  std::uint16_t month = kNone;
  std::uint16_t day = kNone;
  std::uint16_t hour = kNone;
  std::uint16_t minute = kNone;
  std::uint16_t second = kNone;
};

class TimeDisplay : public View {
 public:
  static constexpr std::size_t kTextRoom = 10;  // the most characters `timeText` holds

  // A blank clock until the first refresh; it reads `clock`, which must outlive it.
  explicit TimeDisplay(const Rect& bounds, const Clock& clock = systemClock());

  // `timeText` from the first column, the rest of the row blank.
  void draw() override;
  // "hh:mm:ss", each part with two digits at least.
  virtual std::string formatTime(std::uint16_t hour, std::uint16_t minute,
                                 std::uint16_t second) const;
  // Reads the clock and redraws once the second has moved on by `refreshSeconds` or more.
  virtual void refresh();

  std::uint8_t refreshSeconds = 1;  // how far the second must move before a redraw
  ShownTime shownTime;              // the time last shown
  HeapString timeText{viewHeap()};  // the text shown, at most kTextRoom characters

 private:
  const Clock& clock_;  // where the time of day is read
};

// The decimal digits of `value`, with a leading zero below 10.
std::string twoDigits(std::uint16_t value);

}  // namespace quorlane
