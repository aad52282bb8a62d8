// The cursor's line and column and the modified mark, shown as a piece of a window's bottom
// frame line: the double line (single while the window is dragged), ☼ in its first cell when
// the text is modified, and " line:column " placed so that the colon stands in the eighth cell.
#pragma once

#include "framework/core/palette.h"
#include "framework/core/rect.h"
#include "framework/core/view.h"

namespace quorlane {

class PositionIndicator : public View {
 public:
  explicit PositionIndicator(const Rect& bounds);

  // Shows `where` (column and line from 0) and the mark; redraws only when either changed.
  void setPosition(Point where, bool modified);

  void draw() override;
  Palette getPalette() const override;
  // Redraws when the dragging state changes, so the line follows it.
  void setState(std::uint16_t bits, bool enable) override;

  Point position;             // the cursor's column and line, from 0
  bool modifiedMark = false;  // the text is modified
};

}  // namespace quorlane
