// The desktop's background: every cell filled with one pattern character.
#pragma once

#include <cstdint>

#include "framework/core/view.h"

namespace quorlane {

class Background : public View {
 public:
  Background(const Rect& bounds, std::uint8_t pattern);

  void draw() override;
  // One entry: the desktop colour.
  Palette getPalette() const override;

  std::uint8_t pattern;  // the CP866 byte drawn in every cell
};

}  // namespace quorlane
