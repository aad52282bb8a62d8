#include "framework/windows/desktop.h"

#include <cmath>
#include <vector>

#include "framework/core/commands.h"
#include "framework/windows/background.h"

namespace quorlane {

namespace {

bool tileable(const View* v) {
  return (v->options & OptionTileable) != 0;
}

}  // namespace

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
  growMode = GrowHiX | GrowHiY;
  background = new Background(getExtent(), kDesktopPattern);
  insert(background);
}

bool Desktop::hasTileable() const {
  return firstThat([](View* v) { return tileable(v); }) != nullptr;
}

void Desktop::tile(const Rect& area) {
  // The visible tileable views, front to back: the front one gets the first cell.
  std::vector<View*> views;
  for (View* v : subviews())
    if (tileable(v) && (v->state & StateVisible)) views.push_back(v);
  const int n = static_cast<int>(views.size());
  if (n == 0) return;
  // As many columns as the square root (rounded up); the last columns take one row more when
  // the views do not divide evenly.
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const int baseRows = n / columns;
  const int fuller = n % columns;  // columns with baseRows + 1 rows, at the right
  int index = 0;
  for (int c = 0; c < columns; ++c) {
    const int rows = baseRows + (c >= columns - fuller ? 1 : 0);
    const int x1 = area.a.x + area.width() * c / columns;
    const int x2 = area.a.x + area.width() * (c + 1) / columns;
    for (int r = 0; r < rows && index < n; ++r, ++index) {
      const int y1 = area.a.y + area.height() * r / rows;
      const int y2 = area.a.y + area.height() * (r + 1) / rows;
      views[static_cast<std::size_t>(index)]->locate({x1, y1, x2, y2});
    }
  }
}

void Desktop::cascade(const Rect& area) {
  std::vector<View*> views;
  for (View* v : subviews())
    if (tileable(v) && (v->state & StateVisible)) views.push_back(v);
  // The back one starts at the corner; each one in front one cell further in. When the steps
  // would leave a view below its minimum size (and so push it past the area's edge, the front
  // one out of sight), nothing is moved.
  const int n = static_cast<int>(views.size());
  for (int i = 0; i < n; ++i) {
    Point min, max;
    views[static_cast<std::size_t>(i)]->sizeLimits(min, max);
    const int step = n - 1 - i;
    if (area.width() - step < min.x || area.height() - step < min.y) return;
  }
  for (int i = 0; i < n; ++i) {
    const int step = n - 1 - i;
    views[static_cast<std::size_t>(i)]->locate(
        {area.a.x + step, area.a.y + step, area.b.x, area.b.y});
  }
}

void Desktop::handleEvent(Event& event) {
  Group::handleEvent(event);
  if (event.what != EvCommand) return;
  switch (event.message.command) {
    case CmdNextWindow:
      selectNext(true);
      event.clear();
      break;
    case CmdPrevWindow:
      if (current != nullptr && valid(CmdReleasedFocus)) current->putInFrontOf(background);
      event.clear();
      break;
    default:
      break;
  }
}

}  // namespace quorlane
