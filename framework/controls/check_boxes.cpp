/*
 * Gives each of the first 16 items its own bit; later items show no mark and ignore presses.
 */
#include "framework/controls/check_boxes.h"

namespace quorlane {

bool CheckBoxes::mark(int item) const {
  return item < 16 && (value >> item & 1) != 0;
}

void CheckBoxes::press(int item) {
  if (item < 16) value = static_cast<std::uint16_t>(value ^ (1u << item));
}

void CheckBoxes::draw() {
  drawBox(" [ ] ", 'X');
}

}  // namespace quorlane
