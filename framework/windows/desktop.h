// The desktop: the area between the menu bar and the status line that holds the windows, in
// front of a background. It tiles and cascades the tileable windows and steps through them.
#pragma once

#include "framework/core/group.h"

namespace quorlane {

class Background;

// The desktop's background pattern: the light shade.
inline constexpr std::uint8_t kDesktopPattern = 0xB0;

class Desktop : public Group {
 public:
  explicit Desktop(const Rect& bounds);

  // Arranges the visible tileable views side by side in `area`, in columns.
  void tile(const Rect& area);
  // Arranges them in `area` stepping one cell right and down, the front one last.
  void cascade(const Rect& area);
  // True when the desktop holds a tileable view, hidden ones included.
  bool hasTileable() const;
  // CmdNextWindow brings the back window to the front; CmdPrevWindow sends the front one back.
  void handleEvent(Event& event) override;

  Background* background = nullptr;  // the back subview; null when it was not made
};

}  // namespace quorlane
