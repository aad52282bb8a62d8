// A dialog: a window of controls in the dialog colours. Esc asks to cancel, Enter presses the
// default button, Tab and Shift-Tab move the focus; run modally, it ends with the command of the
// button that was pressed (OK, cancel, yes, no). Its data record is the data of its controls,
// one after the other in the order they were inserted.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/windows/window.h"

namespace quorlane {

class Dialog : public Window {
 public:
  // A movable, closable dialog in the gray dialog colours, not resizable and not zoomable.
  Dialog(const Rect& bounds, std::string_view title);

  void handleEvent(Event& event) override;
  // A dialog that ends with anything but cancel, once its validity check has let the ending
  // pass, tells its input lines to record their texts: a refused text is not recorded.
  std::uint16_t execute() override;
  // Cancelling is always allowed.
  bool valid(std::uint16_t command) override;
  Palette getPalette() const override;
};

}  // namespace quorlane
