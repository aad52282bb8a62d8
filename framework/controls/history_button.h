// The small button beside an input line that opens its history list (drawn as a down arrow
// between two half blocks). A click on it, or the Down key in the input line, drops the history
// window below the line; the text picked there replaces the line's text. When the dialog is
// accepted the line's text goes to the front of the list.
#pragma once

#include <cstdint>

#include "framework/core/view.h"

namespace quorlane {

class InputLine;

// The cells of the button.
inline constexpr std::uint8_t kHistoryLeft = 0xDE;
inline constexpr std::uint8_t kHistoryArrow = 0x19;
inline constexpr std::uint8_t kHistoryRight = 0xDD;

class HistoryButton : public View {
 public:
  HistoryButton(const Rect& bounds, InputLine* link, std::uint8_t historyId);

  // Shows the history window for the linked line and takes the text picked there.
  void openHistory();
  // Puts the linked line's text at the front of the list.
  void recordHistory();

  void draw() override;
  void handleEvent(Event& event) override;
  // 1 arrow, 2 sides.
  Palette getPalette() const override;

  InputLine* link;         // the input line it serves
  std::uint8_t historyId;  // the history list's number
};

}  // namespace quorlane
