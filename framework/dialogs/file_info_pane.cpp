/*
 * Shows what the file dialog is listing and details of the focused entry. The dialog sets heading
 * directly, while the entry arrives in a CmdFileFocused broadcast that handleEvent copies into
 * item before redrawing. draw then formats the copy through fileInfoText.
 */
#include "framework/dialogs/file_info_pane.h"

#include <array>
#include <string_view>

#include "framework/core/format_string.h"
#include "framework/dialogs/file_dialog_commands.h"
#include "system/cp866.h"

namespace quorlane {

std::string fileInfoText(const FileItem& item) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "Янв"_cp866, "Фвр"_cp866, "Мар"_cp866, "Апр"_cp866, "Май"_cp866, "Июн"_cp866,
      "Июл"_cp866, "Авг"_cp866, "Сен"_cp866, "Окт"_cp866, "Ноя"_cp866, "Дек"_cp866};
  const LocalDate& date = item.modified.date;
  const LocalTime& time = item.modified.time;
  // A month outside 1 to 12 gives an empty name, which keeps the array index within 0 to 11.
  const std::string_view month = date.month >= 1 && date.month <= 12
                                     ? kMonths[static_cast<std::size_t>(date.month - 1)]
                                     : std::string_view();
  const std::string_view ampm = time.hour >= 12 ? "pm" : "am";
  // Hour 0 becomes 12 am, 12 stays 12 pm and 15 becomes 3 pm.
  int hour = time.hour % 12;
  if (hour == 0) hour = 12;
  if (item.isDirectory)
    return formatString(
        " %-12s %-9s %3s %2d, %4d  %2d:%02d%s",
        {item.displayName, std::string_view("Directory"), month, std::int64_t{date.day},
         std::int64_t{date.year}, std::int64_t{hour}, std::int64_t{time.minute}, ampm});
  return formatString(
      " %-12s %-9d %3s %2d, %4d  %2d:%02d%s",
      {item.displayName, item.size, month, std::int64_t{date.day}, std::int64_t{date.year},
       std::int64_t{hour}, std::int64_t{time.minute}, ampm});
}

FileInfoPane::FileInfoPane(const Rect& bounds) : View(bounds) {
  eventMask |= EvBroadcast;
}

void FileInfoPane::draw() {
  const std::uint8_t color = static_cast<std::uint8_t>(getColor(1));
  DrawBuffer row(size.x);
  for (int y = 0; y < size.y; ++y) {
    // Filling the row with spaces first wipes older, longer text and leaves rows without text
    // blank.
    row.moveChar(0, ' ', color, size.x);
    if (y == 0) row.moveStr(1, heading, color);
    if (y == 1 && hasItem) row.moveStr(0, fileInfoText(item), color);
    writeLine(0, y, size.x, 1, row);
  }
}

void FileInfoPane::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == EvBroadcast && event.message.command == CmdFileFocused) {
    // A null info means no entry: item keeps its old value, but hasItem stops it from being drawn.
    hasItem = event.message.info != nullptr;
    if (hasItem) item = *static_cast<const FileItem*>(event.message.info);
    drawView();
  }
}

Palette FileInfoPane::getPalette() const {
  return Palette{"\x1E"};
}

}  // namespace quorlane
