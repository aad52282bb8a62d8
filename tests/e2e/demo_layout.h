// Where the demo program puts its windows, shared by the demo and the tests that read its screen.
#pragma once

#include <string_view>

#include "framework/core/rect.h"

namespace quorlane::testing {

// The menu bar's row as text.
inline constexpr std::string_view kDemoMenuBarText = "  Window  Dialogs";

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

// A window that shows what a dialog gave back in its title (a chosen path, an answer) starts
// where a numbered window would and reaches this column, so that a long path fits; it is this
// high.
inline constexpr int kDemoAnswerRight = 78;
inline constexpr int kDemoAnswerHeight = 6;

inline Rect demoAnswerBounds(int index) {
  const Rect place = demoWindowBounds(index);
  return {place.a.x, place.a.y, kDemoAnswerRight, place.a.y + kDemoAnswerHeight};
}

// The message box's text and its parameter, and the titles of the windows that show its answer.
inline constexpr std::string_view kDemoMessageText = "Save the changes to %s?";
inline constexpr std::string_view kDemoMessageParam = "draft 100%.txt";
inline constexpr std::string_view kDemoAnswerYes = "Answer: Yes";
inline constexpr std::string_view kDemoAnswerNo = "Answer: No";
inline constexpr std::string_view kDemoAnswerCancel = "Answer: Cancel";

// The file dialog's title and the label of its input line.
inline constexpr std::string_view kDemoOpenTitle = "Open a file";
inline constexpr std::string_view kDemoOpenLabel = "~N~ame";

}  // namespace quorlane::testing
