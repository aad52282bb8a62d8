// The window that drops below an input line to show its history list: the texts most recent
// first, with a scroll bar. Enter or a double click picks the focused text, Esc leaves.
#pragma once

#include <cstdint>
#include <string>

#include "framework/controls/list_box.h"
#include "framework/windows/window.h"

namespace quorlane {

// The list inside the history window.
class HistoryViewer : public ListBox {
 public:
  HistoryViewer(const Rect& bounds, ScrollBar* vScrollBar, std::uint8_t historyId);

  // Enter and a double click end the window with CmdOk, Esc with CmdCancel.
  void handleEvent(Event& event) override;
  void selectItem(int item) override;
  // 1 normal, 2 inactive, 3 focused, 4 selected, 5 divider.
  Palette getPalette() const override;
};

class HistoryWindow : public Window {
 public:
  HistoryWindow(const Rect& bounds, std::uint8_t historyId);

  // The focused text.
  std::string getSelection() const;
  // False when the list could not be made.
  bool valid(std::uint16_t command) override;
  // 1 frame, 2 frame active, 3 icons, 4-5 scroll bar, 6-7 list.
  Palette getPalette() const override;

  HistoryViewer* viewer = nullptr;  // the list, or none when it could not be made
};

}  // namespace quorlane
