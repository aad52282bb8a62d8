/*
 * Draws a one-line text that stands in for a linked view: a mouse press or the hot key selects
 * that view, and focus broadcasts about it switch the colours through `light`.
 */
#include "framework/controls/label.h"

#include "framework/core/commands.h"
#include "framework/core/group.h"
#include "framework/core/hot_key.h"

namespace quorlane {

Label::Label(const Rect& bounds, std::string_view labelText, View* linked)
    : StaticText(bounds, labelText), link(linked), light(false) {
  options |= OptionPreProcess | OptionPostProcess;
  eventMask |= EvBroadcast;
}

void Label::draw() {
  const std::uint16_t colors = light ? getColor(0x0402) : getColor(0x0301);
  DrawBuffer row(size.x);
  // The low byte of the pair fills the whole row, so the cells around the text have its ordinary
  // colour.
  row.moveChar(0, ' ', static_cast<std::uint8_t>(colors & 0xFF), size.x);
  row.moveCStr(1, text, colors);
  writeLine(0, 0, size.x, 1, row);
}

void Label::handleEvent(Event& event) {
  StaticText::handleEvent(event);
  if (link == nullptr) return;
  switch (event.what) {
    case EvMouseDown:
      link->select();
      event.clear();
      break;
    case EvKeyDown: {
      const bool alone = owner != nullptr && owner->phase == Group::Phase::PostProcess;
      if (hotKeyPressed(event.keyDown, hotKey(text), alone)) {
        link->select();
        event.clear();
      }
      break;
    }
    case EvBroadcast:
      if ((event.message.command == CmdReceivedFocus ||
           event.message.command == CmdReleasedFocus) &&
          event.message.info == link) {
        // The link's state decides, not the command, so one branch serves both broadcasts; the
        // state must be up to date before they are sent.
        light = (link->state & StateFocused) != 0;
        drawView();
      }
      break;
    default:
      break;
  }
}

Palette Label::getPalette() const {
  return Palette{"\x07\x08\x09\x09"};
}

}  // namespace quorlane
