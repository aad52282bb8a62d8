// The frame of a window: the border line, the centred title, the close and zoom icons, the
// window number and the resize corner. Its look follows the window's state (active, inactive,
// dragged); a press on it moves, resizes, closes or zooms the window.
#pragma once

#include "framework/core/view.h"

namespace quorlane {

class Frame : public View {
 public:
  explicit Frame(const Rect& bounds);

  void draw() override;
  void handleEvent(Event& event) override;
  void setState(std::uint16_t bits, bool enable) override;
  // 1 passive frame, 2 passive title, 3 active frame, 4 active title, 5 icons and dragging.
  Palette getPalette() const override;
};

}  // namespace quorlane
