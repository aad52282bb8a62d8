// The label of a control: its text with the hot letter marked, highlighted while the control
// has the focus. A click on it, or its hot letter, focuses the control.
#pragma once

#include <string_view>

#include "framework/controls/static_text.h"

namespace quorlane {

class Label : public StaticText {
 public:
  Label(const Rect& bounds, std::string_view text, View* link);

  void draw() override;
  void handleEvent(Event& event) override;
  // 1 normal text, 2 highlighted text, 3 normal hot letter, 4 highlighted hot letter.
  Palette getPalette() const override;

  View* link;  // the labelled control, or none
  bool light;  // the control has the focus
};

}  // namespace quorlane
