/*
 * Makes a window act as a dialog: it turns keys into commands, ends modal runs, and moves the
 * values of its controls to and from one flat record. The size, get and set passes walk the
 * controls through the same helper, so they agree on the layout, each control starting where the
 * one before it ended. Esc is posted as a cancel command, and a closing command ends the run only
 * while the dialog is modal.
 */
#include "framework/dialog.h"

#include "framework/commands.h"
#include "framework/data_control.h"
#include "terminal/key_codes.h"

namespace quorlane {

namespace {

// Calls `action` for each data control of `dialog` in insertion order (back to front).
template <typename Action>
void forEachDataControl(const Dialog& dialog, Action action) {
  const auto& views = dialog.subviews();
  // A subview that is no DataControl is skipped and takes no bytes, so only data controls and
  // their insertion order decide the layout.
  for (auto it = views.rbegin(); it != views.rend(); ++it)
    if (auto* control = dynamic_cast<DataControl*>(*it)) action(*control);
}

}  // namespace

Dialog::Dialog(const Rect& bounds, std::string_view dialogTitle) : Window(bounds, dialogTitle, 0) {
  growMode = 0;
  flags = WindowMove | WindowClose;
  colors = WindowColors::Gray;
}

std::size_t Dialog::dataSize() const {
  std::size_t total = 0;
  forEachDataControl(*this, [&](DataControl& control) { total += control.dataSize(); });
  return total;
}

void Dialog::getData(void* record) const {
  auto* bytes = static_cast<unsigned char*>(record);
  // With controls of 2 and 4 bytes, the first writes at offset 0, the second at offset 2, and
  // dataSize gives 6. No length is checked here, so the record must have that much room.
  forEachDataControl(*this, [&](DataControl& control) {
    control.getData(bytes);
    bytes += control.dataSize();
  });
}

void Dialog::setData(const void* record) {
  const auto* bytes = static_cast<const unsigned char*>(record);
  forEachDataControl(*this, [&](DataControl& control) {
    control.setData(bytes);
    bytes += control.dataSize();
  });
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
          if (state & StateModal) {
            endModal(event.message.command);
            event.clear();
          }
          break;
        default: break;
      }
      break;
    default: break;
  }
}

void Dialog::endModal(std::uint16_t command) {
  if ((state & StateModal) && command != CmdCancel) message(this, EvBroadcast, CmdRecordHistory, nullptr);
  Window::endModal(command);
}

bool Dialog::valid(std::uint16_t command) { return command == CmdCancel || Window::valid(command); }

Palette Dialog::getPalette() const { return dialogPalette(colors); }

}  // namespace quorlane
