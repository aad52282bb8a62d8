/*
 * Keeps the shown text paired with the system bytes it came from, so an unedited name gives back
 * its exact bytes.
 */
#include "framework/dialogs/file_input_line.h"

#include "framework/dialogs/file_dialog_commands.h"
#include "framework/dialogs/file_item.h"
#include "system/file_name_encoding.h"

namespace quorlane {

FileInputLine::FileInputLine(const Rect& bounds, int maximum) : InputLine(bounds, maximum) {
  eventMask |= EvBroadcast;
}

void FileInputLine::setSystemText(std::string_view name) {
  setText(displayFileName(name));
  // Copied from data after setText, so later comparisons use what the line really holds.
  shownText_ = data;
  realText_ = name;
  if (state & StateSelected) selectAll(true);
}

std::string FileInputLine::systemText() const {
  return showsGivenName() ? std::string(realText_) : systemFileName(data);
}

void FileInputLine::handleEvent(Event& event) {
  InputLine::handleEvent(event);
  if (event.what == EvBroadcast && event.message.command == CmdFileFocused &&
      !(state & StateSelected) && event.message.info != nullptr) {
    const auto& item = *static_cast<const FileItem*>(event.message.info);
    setSystemText(item.isDirectory ? item.name + "/" + std::string(wildcard) : item.name);
  }
}

}  // namespace quorlane
