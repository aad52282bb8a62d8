#include "tools/time_display.h"

#include "framework/core/draw_buffer.h"

namespace quorlane {

namespace {

// The menu bar's normal text, through the application's palette.
constexpr std::uint8_t kClockColor = 2;

}  // namespace

std::string twoDigits(std::uint16_t value) {
  const std::string digits = std::to_string(value);
  return digits.size() < 2 ? "0" + digits : digits;
}

TimeDisplay::TimeDisplay(const Rect& bounds, const Clock& clock) : View(bounds), clock_(clock) {}

void TimeDisplay::draw() {
  const std::uint8_t color = mapColor(kClockColor);
  DrawBuffer line(size.x);
  line.moveChar(0, ' ', color, size.x);
  line.moveStr(0, timeText, color);
  writeLine(0, 0, size.x, 1, line);
}

std::string TimeDisplay::formatTime(std::uint16_t hour, std::uint16_t minute,
                                    std::uint16_t second) const {
  return twoDigits(hour) + ":" + twoDigits(minute) + ":" + twoDigits(second);
}

void TimeDisplay::refresh() {
  const std::optional<LocalDateTime> now = clock_.now();
  if (!now) return;
  const LocalTime& time = now->time;
  const auto hour = static_cast<std::uint16_t>(time.hour);
  const auto minute = static_cast<std::uint16_t>(time.minute);
  const auto second = static_cast<std::uint16_t>(time.second);
  // Unsigned 16-bit: a second below the one shown, as at a new minute, is far ahead of it.
  const auto moved = static_cast<std::uint16_t>(second - shownTime.second);
  if (moved < refreshSeconds) return;
  shownTime.hour = hour;
  shownTime.minute = minute;
  shownTime.second = second;
  timeText.assign(formatTime(hour, minute, second).substr(0, kTextRoom));
  drawView();
}

}  // namespace quorlane
