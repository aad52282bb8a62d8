// The free memory of the object heap, in bytes, right-aligned on the status-line row in the
// menu bar's text colour. It reads the figure whenever it is drawn, and `refresh`, called from
// the program's idle work, redraws it only when the figure has changed.
#pragma once

#include <cstdint>

#include "framework/core/rect.h"
#include "framework/core/view.h"

namespace quorlane {

class FreeMemoryDisplay : public View {
 public:
  explicit FreeMemoryDisplay(const Rect& bounds);

  // Reads the figure into `lastFree` and shows it.
  void draw() override;
  // Redraws when the heap's free figure differs from the one shown.
  void refresh();

  std::int32_t lastFree = 0;  // the figure last shown, in bytes
};

}  // namespace quorlane
