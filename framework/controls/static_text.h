// A fixed text in a dialog. A CR ends a line (an LF right after it belongs to the break), a line
// that starts with the byte 3 is centred, and a line wider than the view wraps at its last space
// that fits, or is cut at the width when it has none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/core/heap_containers.h"
#include "framework/core/view.h"

namespace quorlane {

// The byte that, at the start of a line, centres it.
inline constexpr char kCenterMark = '\x03';

// One screen line of a laid-out text.
struct StaticTextLine {
  std::string text;  // the bytes shown
  int column = 0;    // where they start
};

// The lines `text` takes in `width` columns.
std::vector<StaticTextLine> layoutStaticText(std::string_view text, int width);

class StaticText : public View {
 public:
  StaticText(const Rect& bounds, std::string_view text);

  void draw() override;
  // 1 the text.
  Palette getPalette() const override;

  HeapString text;  // the CP866 text with its CR and centring marks
};

}  // namespace quorlane
