/*
 * Builds the history window and ends its modal run with CmdOk or CmdCancel. The choice stays
 * behind as the viewer's focused index, so the caller must read getSelection() while the window
 * still exists.
 */
#include "framework/controls/history_window.h"

#include "framework/controls/history_list.h"
#include "framework/controls/scroll_bar.h"
#include "framework/core/commands.h"
#include "terminal/key_codes.h"

namespace quorlane {

HistoryViewer::HistoryViewer(const Rect& bounds, ScrollBar* vertical, std::uint8_t historyId)
    : ListBox(bounds, 1, vertical) {
  std::vector<std::string> texts;
  // The texts are copied in list order, so row 0 is the most recent one.
  for (int i = 0; i < historyCount(historyId); ++i) texts.push_back(historyStr(historyId, i));
  newList(std::move(texts));
}

void HistoryViewer::selectItem(int) {
  endModal(CmdOk);
}

void HistoryViewer::handleEvent(Event& event) {
  // Enter and Esc are taken before ListBox sees them, so its own key handling cannot use them
  // first.
  if (event.what == EvKeyDown) {
    if (event.keyDown.keyCode == kKeyEnter) {
      endModal(CmdOk);
      event.clear();
      return;
    }
    if (event.keyDown.keyCode == kKeyEsc) {
      endModal(CmdCancel);
      event.clear();
      return;
    }
  }
  ListBox::handleEvent(event);
}

Palette HistoryViewer::getPalette() const {
  return Palette{"\x06\x06\x07\x06\x06"};
}

HistoryWindow::HistoryWindow(const Rect& bounds, std::uint8_t historyId) : Window(bounds, {}, 0) {
  flags = WindowClose;
  auto* bar = new ScrollBar({size.x - 1, 1, size.x, size.y - 1});
  insert(bar);
  // The bar is made first because the viewer's constructor takes it.
  viewer = new HistoryViewer({1, 1, size.x - 1, size.y - 1}, bar, historyId);
  insert(viewer);
}

std::string HistoryWindow::getSelection() const {
  // In an empty list even index 0 fails the size test, and an empty string is returned.
  if (viewer == nullptr || viewer->focused < 0 ||
      viewer->focused >= static_cast<int>(viewer->items.size()))
    return {};
  // The whole entry: a cut path would name another file.
  return viewer->items[static_cast<std::size_t>(viewer->focused)];
}

bool HistoryWindow::valid(std::uint16_t command) {
  if (command == CmdValidityCheck && viewer == nullptr) return false;
  return Window::valid(command);
}

Palette HistoryWindow::getPalette() const {
  return Palette{"\x13\x13\x15\x18\x19\x13\x14"};
}

}  // namespace quorlane
