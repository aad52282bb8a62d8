// The input line of the file and change-directory dialogs. It shows names in CP866 but keeps
// the real bytes of the name it was last given, so that a name shown with substitutes still
// names its own file while the user leaves it unchanged. In the file dialog it follows the
// focused list entry while the list has the focus.
#pragma once

#include <string>
#include <string_view>

#include "framework/controls/input_line.h"
#include "framework/core/heap_containers.h"

namespace quorlane {

// The longest path the line takes.
inline constexpr int kPathInputMax = 4095;

class FileInputLine : public InputLine {
 public:
  explicit FileInputLine(const Rect& bounds, int maxLen = kPathInputMax);

  // Shows the system name `name` (converted for the screen) and remembers its bytes.
  void setSystemText(std::string_view name);
  // The text for the system: the remembered bytes while the shown text is unchanged, else the
  // typed text converted.
  std::string systemText() const;
  // True while the line shows the name it was given, unchanged.
  bool showsGivenName() const { return data == shownText_; }

  void handleEvent(Event& event) override;

  HeapString wildcard{"*.*", viewHeap()};  // appended to a focused directory's name

 private:
  HeapString shownText_{viewHeap()};  // what setSystemText showed
  HeapString realText_{viewHeap()};   // the bytes it stood for
};

}  // namespace quorlane
