// The desk calculator's window: twenty push buttons in a grid of four by five and the display
// above them. The buttons never take the focus and only tell the display which key they stand
// for, so the display keeps the keyboard; a click on an inactive calculator also presses the
// button under the mouse. It is not modal: several can be open, each with its own state.
#pragma once

#include <cstdint>

#include "framework/dialogs/dialog.h"
#include "framework/streams/stream_shell.h"

namespace quorlane {

class CalculatorDisplay;

class CalculatorDialog : public Dialog {
 public:
  static constexpr int kButtonCount = 20;

  // The calculator at column 5, row 3 of the desktop, showing 0.
  CalculatorDialog();
  // A dialog without its buttons and display, for the stream loader to read its views into.
  CalculatorDialog(const Rect& bounds, StreamShell);

  // A calculator missing a button or its display (the object heap was full) is not valid.
  bool valid(std::uint16_t command) override;

  CalculatorDisplay* display = nullptr;  // the calculator proper; null when it was not made
  int buttonsMade = 0;                   // how many of the twenty buttons were made
};

}  // namespace quorlane
