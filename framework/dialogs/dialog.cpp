/*
 * Turns a window into a dialog that answers Esc, Enter and the closing commands. Keys are not
 * acted on directly but posted as new events, a cancel command or a default broadcast, and the
 * original event is cleared. A closing command ends a modal run, and execute then broadcasts the
 * history message once Window::execute has returned.
 */
#include "framework/dialogs/dialog.h"

#include "framework/core/commands.h"
#include "terminal/key_codes.h"

namespace quorlane {

Dialog::Dialog(const Rect& bounds, std::string_view dialogTitle) : Window(bounds, dialogTitle, 0) {
  growMode = 0;
  flags = WindowMove | WindowClose;
  colors = WindowColors::Gray;
}

void Dialog::handleEvent(Event& event) {
  Window::handleEvent(event);
  switch (event.what) {
    case EvKeyDown:
      if (event.keyDown.keyCode == kKeyEsc) {
        event = Event::command(CmdCancel);
        putEvent(event);
        event.clear();
      } else if (event.keyDown.keyCode == kKeyEnter) {
        event = Event::broadcast(CmdDefault);
        putEvent(event);
        event.clear();
      }
      break;
    case EvCommand:
      switch (event.message.command) {
        case CmdOk:
        case CmdCancel:
        case CmdYes:
        case CmdNo:
          // Outside a modal run the command is left uncleared, so code that handles the event
          // afterwards can still act on it.
          if (state & StateModal) {
            endModal(event.message.command);
            event.clear();
          }
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

std::uint16_t Dialog::execute() {
  // Only now has the dialog's validity check let the ending pass.
  const std::uint16_t result = Window::execute();
  if (result != CmdCancel) message(this, EvBroadcast, CmdRecordHistory, nullptr);
  return result;
}

bool Dialog::valid(std::uint16_t command) {
  return command == CmdCancel || Window::valid(command);
}

Palette Dialog::getPalette() const {
  return dialogPalette(colors);
}

}  // namespace quorlane
