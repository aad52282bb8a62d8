// Where the demo program puts its windows, shared by the demo and the tests that read its screen.
#pragma once

#include "framework/rect.h"

namespace quorlane::e2e {

// Every new window has this size.
inline constexpr Point kDemoWindowSize{40, 12};
// The first window's top-left corner in the desktop; each next one starts one step further
// right and down, and after kDemoWindowPlaces steps the places begin again.
inline constexpr Point kDemoFirstWindow{2, 1};
inline constexpr Point kDemoWindowStep{3, 1};
inline constexpr int kDemoWindowPlaces = 8;

// The desktop bounds of the `index`-th window opened (0 for the first).
inline Rect demoWindowBounds(int index) {
  const int place = index % kDemoWindowPlaces;
  const Point a{kDemoFirstWindow.x + place * kDemoWindowStep.x,
                kDemoFirstWindow.y + place * kDemoWindowStep.y};
  return {a.x, a.y, a.x + kDemoWindowSize.x, a.y + kDemoWindowSize.y};
}

}  // namespace quorlane::e2e
