/*
 * Draws a push button and turns mouse, keyboard and broadcast events into its command. Mouse
 * release, hot letter, Space and CmdDefault all end in press(), which picks between a command
 * event and a broadcast to the owner. Who answers CmdDefault is settled by broadcasts: an ordinary
 * button gaining focus announces that it takes the role, the button flagged ButtonDefault steps
 * back, and loss of focus reverses this. The disabled state follows the command set, read in the
 * constructor and again on CmdCommandSetChanged.
 */
#include "framework/controls/button.h"

#include "framework/core/commands.h"
#include "framework/core/group.h"
#include "framework/core/hot_key.h"

namespace quorlane {

Button::Button(const Rect& bounds, std::string_view buttonTitle, std::uint16_t buttonCommand,
               std::uint8_t buttonFlags)
    : View(bounds),
      title(buttonTitle, viewHeap()),
      command(buttonCommand),
      flags(buttonFlags),
      amDefault((buttonFlags & ButtonDefault) != 0) {
  // The pre- and post-process options let the button see keys while another view has the focus,
  // which its hot letter needs.
  options |= OptionSelectable | OptionFirstClick | OptionPreProcess | OptionPostProcess;
  eventMask |= EvBroadcast;
  if (!commandEnabled(command)) state |= StateDisabled;
}

void Button::draw() {
  drawState(false);
}

void Button::drawState(bool down) {
  const std::uint8_t shadow = static_cast<std::uint8_t>(getColor(8));
  // The low byte colours the face and title, the high byte the hot letter. The order of the tests
  // matters: disabled wins over selected, and selected over default.
  std::uint16_t colors = getColor(0x0501);
  if (state & StateDisabled)
    colors = getColor(0x0404);
  else if ((state & StateActive) && (state & StateSelected))
    colors = getColor(0x0703);
  else if (amDefault)
    colors = getColor(0x0602);
  const std::uint8_t face = static_cast<std::uint8_t>(colors & 0xFF);
  const int faceWidth = size.x - 1;
  const int left = down ? 1 : 0;  // a pressed face moves one column right
  DrawBuffer row(size.x);
  for (int y = 0; y < size.y; ++y) {
    row.moveChar(0, ' ', shadow, size.x);
    if (y == 0) {
      row.moveChar(left, ' ', face, faceWidth);
      const int length = cstrLength(title);
      int start = (flags & ButtonLeftJust) ? 1 : (faceWidth - length) / 2;
      // With a face of 11 cells, a title of length 2 starts at (11 - 2) / 2 = 4; one of length 10
      // would start at 0 and is moved to 1 to keep a margin. A title longer than the face starts
      // at 0.
      if (start < 1 && faceWidth > length) start = 1;
      if (start < 0) start = 0;
      row.moveCStr(left + start, title, colors);
      // On a monochrome display a focused button is marked at its ends.
      if (paletteKind() == PaletteKind::Monochrome && (state & StateSelected) && faceWidth >= 2) {
        row.putChar(left, 0x10);
        row.putChar(left + faceWidth - 1, 0x11);
      }
      // A pressed face covers this last column itself, so the shadow is drawn just for the raised
      // one.
      if (!down) row.putChar(faceWidth, kButtonShadowRight);
    } else if (y == 1 && !down) {
      row.moveChar(1, kButtonShadowBottom, shadow, faceWidth);
    }
    writeLine(0, y, size.x, 1, row);
  }
}

void Button::press() {
  if (flags & ButtonBroadcast)
    message(owner, EvBroadcast, command, this);
  else
    putEvent(Event::command(command, this));
}

void Button::handleEvent(Event& event) {
  View::handleEvent(event);
  switch (event.what) {
    case EvMouseDown: {
      if (state & StateDisabled) break;
      const Rect face{0, 0, size.x - 1, size.y > 1 ? size.y - 1 : size.y};
      bool down = false;
      do {
        const bool inside = face.contains(makeLocal(event.mouse.where));
        // Redraws when the pointer crosses the edge of the face, not on every move.
        if (inside != down) {
          down = inside;
          drawState(down);
        }
      } while (mouseEvent(event, EvMouseMove | EvMouseAuto));
      // Releasing the mouse outside the face cancels the press. The face is raised again before
      // the command goes out.
      if (down) {
        drawState(false);
        press();
      }
      event.clear();
      break;
    }
    case EvKeyDown: {
      // A hot letter typed alone counts in the post-process phase, after the focused view has had
      // its chance to use the key as text.
      const bool alone = owner != nullptr && owner->phase == Group::Phase::PostProcess;
      const bool space = (state & StateFocused) && event.keyDown.charCode() == ' ';
      if ((hotKeyPressed(event.keyDown, hotKey(title), alone) || space) &&
          !(state & StateDisabled)) {
        press();
        event.clear();
      }
      break;
    }
    case EvBroadcast:
      switch (event.message.command) {
        case CmdDefault:
          if (amDefault && !(state & StateDisabled)) {
            press();
            event.clear();
          }
          break;
        case CmdGrabDefault:
        case CmdReleaseDefault:
          if (flags & ButtonDefault) {
            amDefault = event.message.command == CmdReleaseDefault;
            drawView();
          }
          break;
        case CmdCommandSetChanged: {
          const bool disabled = !commandEnabled(command);
          if (disabled != ((state & StateDisabled) != 0)) {
            setState(StateDisabled, disabled);
            // Button::setState adds no redraw for StateDisabled, so it is done here.
            drawView();
          }
          break;
        }
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void Button::grabDefault(bool grab) {
  // The flagged button needs no grab: it holds the role unless another button has announced that
  // it took it.
  if (flags & ButtonDefault) return;
  message(owner, EvBroadcast, grab ? CmdGrabDefault : CmdReleaseDefault, this);
  amDefault = grab;
}

void Button::setState(std::uint16_t bits, bool enable) {
  View::setState(bits, enable);
  // The role changes before the redraw, so draw() already sees the new amDefault.
  if (bits & StateFocused) grabDefault(enable);
  if (bits & (StateSelected | StateActive | StateFocused)) drawView();
}

Palette Button::getPalette() const {
  return Palette{"\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F"};
}

}  // namespace quorlane
