// A scroll bar: arrows at both ends, the shaded page area between them and the thumb at the
// place of the value. A bar one column wide is vertical, any other horizontal. Whenever its
// value changes it tells its owner with the CmdScrollBarChanged broadcast (the info is the bar).
#pragma once

#include <cstdint>

#include "framework/core/view.h"

namespace quorlane {

// The lines one step of the mouse wheel scrolls, as in other terminal programs.
inline constexpr int kWheelLines = 3;

class ScrollBar : public View {
 public:
  // The parts of the bar a press can hit.
  enum class Part : std::uint8_t { None, ArrowBack, ArrowForward, PageBack, PageForward, Thumb };

  // Colour indices of its palette: the page area, the arrows, the thumb.
  static constexpr std::uint8_t kPage = 1;
  static constexpr std::uint8_t kArrows = 2;
  static constexpr std::uint8_t kThumb = 3;

  explicit ScrollBar(const Rect& bounds);

  void draw() override;
  // Maps to the owner's entries 4 (page area) and 5 (arrows and thumb), as windows and
  // dialogs lay them out.
  Palette getPalette() const override;
  // A press on an arrow steps by the arrow step, in the page area by the page step towards the
  // press, both again at every auto-repeat while the button stays on that part; dragging the
  // thumb sets the value from the pointer's place. A step of the wheel over the bar moves it by
  // kWheelLines arrow steps (up: back).
  void handleEvent(Event& event) override;

  // Sets everything at once. The maximum is at least the minimum, and the value is clamped to
  // the maximum first, then to the minimum. A changed value is broadcast to the owner.
  void setParams(int value, int min, int max, int page, int arrow);
  void setValue(int value);
  void setRange(int min, int max);
  void setStep(int page, int arrow);

  bool vertical() const { return size.x == 1; }
  // The part under a point in the bar's coordinates.
  Part partAt(Point local) const;
  // The thumb's cell, counted along the bar from the first arrow.
  int thumbPosition() const;

  int value = 0;      // the position shown
  int minVal = 0;     // the smallest value
  int maxVal = 0;     // the largest value
  int pageStep = 1;   // the step of a press in the page area
  int arrowStep = 1;  // the step of a press on an arrow

 private:
  // Cells along the bar, never fewer than 3 (two arrows and one cell between).
  int length() const;
  // The step a press on `part` makes.
  int stepFor(Part part) const;
  // The value that puts the thumb at `position` along the bar.
  int valueAt(int position) const;
  // The cell along the bar of a point in the bar's coordinates.
  int along(Point local) const { return vertical() ? local.y : local.x; }
};

}  // namespace quorlane
