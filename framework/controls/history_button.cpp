/*
 * Runs a modal list of earlier texts for a linked input line and copies the choice back on CmdOk;
 * with another result the line keeps its text. The current text is recorded both before the list
 * opens and when CmdRecordHistory is broadcast. The link may be null, in which case nothing is
 * recorded or opened.
 */
#include "framework/controls/history_button.h"

#include <memory>

#include "framework/controls/history_list.h"
#include "framework/controls/history_window.h"
#include "framework/controls/input_line.h"
#include "framework/core/commands.h"
#include "framework/core/group.h"
#include "terminal/key_codes.h"

namespace quorlane {

namespace {

// The rows the history window takes below the line.
constexpr int kHistoryRows = 7;

}  // namespace

HistoryButton::HistoryButton(const Rect& bounds, InputLine* linked, std::uint8_t id)
    : View(bounds), link(linked), historyId(id) {
  // Post-processing lets the button see the Down key after the focused input line has left it
  // unused.
  options |= OptionPostProcess;
  eventMask |= EvBroadcast;
}

void HistoryButton::draw() {
  const std::uint8_t arrow = static_cast<std::uint8_t>(getColor(1));
  const std::uint8_t sides = static_cast<std::uint8_t>(getColor(2));
  DrawBuffer row(size.x);
  row.moveChar(0, kHistoryLeft, sides, 1);
  row.moveChar(1, kHistoryArrow, arrow, 1);
  row.moveChar(2, kHistoryRight, sides, 1);
  writeLine(0, 0, size.x, 1, row);
}

void HistoryButton::recordHistory() {
  if (link != nullptr) historyAdd(historyId, link->data);
}

void HistoryButton::openHistory() {
  if (link == nullptr || owner == nullptr) return;
  link->select();
  // The line may not have become selected, and then the window stays closed.
  if (!(link->state & StateSelected)) return;
  recordHistory();
  // The window's frame surrounds the line, its list starting on the line's own row.
  const Rect line = link->getBounds();
  // A line at columns 10 to 30 (end excluded) on row 5 gives a window from (9, 4) to (31, 13):
  // nine rows, seven of them inside the frame. The intersection then cuts off what the owner
  // cannot show.
  Rect bounds{line.a.x - 1, line.a.y - 1, line.b.x + 1, line.b.y + kHistoryRows};
  bounds.intersect(owner->getExtent());
  const auto window = validView(std::make_unique<HistoryWindow>(bounds, historyId));
  if (window == nullptr) return;
  const std::uint16_t result = owner->execView(window.get());
  if (result == CmdOk) {
    link->setText(window->getSelection());
    // The picked text is left selected, so typing replaces it.
    link->selectAll(true);
  }
  link->drawView();
}

void HistoryButton::handleEvent(Event& event) {
  View::handleEvent(event);
  switch (event.what) {
    case EvMouseDown:
      openHistory();
      event.clear();
      break;
    case EvKeyDown:
      if (link != nullptr && (link->state & StateFocused) && event.keyDown.keyCode == kKeyDown) {
        openHistory();
        event.clear();
      }
      break;
    case EvBroadcast:
      if (event.message.command == CmdRecordHistory) recordHistory();
      break;
    default:
      break;
  }
}

Palette HistoryButton::getPalette() const {
  return Palette{"\x16\x17"};
}

}  // namespace quorlane
