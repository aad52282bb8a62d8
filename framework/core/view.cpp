#include "framework/core/view.h"

#include <algorithm>
#include <limits>

#include "framework/core/commands.h"
#include "framework/core/group.h"
#include "system/program_state.h"

namespace quorlane {

namespace {

// The program's enabled commands, a part of the program state: every command but the window
// commands at first, which the framework enables while a window is active.
struct EnabledCommands : ProgramState::Part {
  EnabledCommands() {
    set.remove(CommandSet{CmdClose, CmdZoom, CmdSizeMove, CmdNextWindow, CmdPrevWindow});
  }

  CommandSet set = CommandSet::all();  // the commands enabled now
  bool changed = false;                // the set changed since the application last looked
};

EnabledCommands& enabledCommands() {
  return ProgramState::current().part<EnabledCommands>();
}

void setEnabled(const CommandSet& next) {
  EnabledCommands& commands = enabledCommands();
  if (next == commands.set) return;
  commands.set = next;
  commands.changed = true;
}

}  // namespace

View::View(const Rect& bounds) {
  setBounds(bounds);
}

View::~View() {
  if (owner != nullptr) owner->remove(this);
}

// --- Geometry ---

void View::setBounds(const Rect& bounds) {
  origin = bounds.a;
  size = bounds.size();
}

void View::sizeLimits(Point& min, Point& max) const {
  min = {0, 0};
  if (owner != nullptr)
    max = owner->size;
  else
    max = {std::numeric_limits<std::int16_t>::max(), std::numeric_limits<std::int16_t>::max()};
}

void View::locate(Rect bounds) {
  Point min, max;
  sizeLimits(min, max);
  bounds.b = bounds.a + clampSize(bounds.size(), min, max);
  const Rect old = shadowedBounds();
  if (bounds == getBounds()) return;
  changeBounds(bounds);
  if (owner != nullptr && (state & StateVisible)) {
    Rect area = old;
    owner->drawUnder(area.unite(shadowedBounds()));
  }
}

void View::moveTo(int x, int y) {
  locate({{x, y}, Point{x, y} + size});
}

void View::growTo(int x, int y) {
  locate({origin, origin + Point{x, y}});
}

void View::changeBounds(const Rect& bounds) {
  setBounds(bounds);
  drawView();
}

void View::calcBounds(Rect& bounds, Point delta) const {
  const Point s = owner != nullptr ? owner->size : size;
  // The owner's resizes since the view was last placed count as one change from that place, so
  // that no rounding and no clamping on the way builds up.
  const bool followed = followsOwner(s - delta);
  bounds = followed ? placed_ : getBounds();
  const Point fromOwner = followed ? placedOwner_ : s - delta;
  const Point change = s - fromOwner;
  // An edge that keeps its proportion is scaled. In an owner that had no size when the view was
  // placed (a terminal of one row has a desktop of none) there is no proportion: the near edge
  // stays and the far one moves with the owner's end, so that a window made to cover the owner
  // covers it once it has room. An edge that keeps its distance moves by the change.
  auto grow = [this](int& edge, int placedOwnerSize, int ownerSize, int d, bool farEdge) {
    if ((growMode & GrowRel) && placedOwnerSize != 0)
      edge = (edge * ownerSize + (placedOwnerSize >> 1)) / placedOwnerSize;
    else if (!(growMode & GrowRel) || farEdge)
      edge += d;
  };
  if (growMode & GrowLoX) grow(bounds.a.x, fromOwner.x, s.x, change.x, false);
  if (growMode & GrowHiX) grow(bounds.b.x, fromOwner.x, s.x, change.x, true);
  if (growMode & GrowLoY) grow(bounds.a.y, fromOwner.y, s.y, change.y, false);
  if (growMode & GrowHiY) grow(bounds.b.y, fromOwner.y, s.y, change.y, true);
  // A view that keeps its place (a dialog) keeps its size too: the controls in it are laid out
  // for that size, and a smaller one would push them onto its frame and over each other.
  if (growMode != 0) {
    Point min, max;
    sizeLimits(min, max);
    bounds.b = bounds.a + clampSize(bounds.size(), min, max);
  }
  // A view that keeps its proportions is kept inside its owner where it fits, so that a window
  // is never left out of sight (proportions cannot be kept through an owner shrunk to a cell or
  // two). A view that keeps its place is moved into sight while the owner is smaller than when
  // the view was placed, its top-left corner first where it does not fit, and goes back to its
  // place once the owner is large again.
  if (owner == nullptr) return;
  const bool smaller = s.x < fromOwner.x || s.y < fromOwner.y;
  if ((growMode & GrowRel) || (growMode == 0 && smaller)) bounds.moveInside({{0, 0}, s});
}

Point View::makeGlobal(Point local) const {
  for (const View* v = this; v != nullptr; v = v->owner) local += v->origin;
  return local;
}

Point View::makeLocal(Point global) const {
  for (const View* v = this; v != nullptr; v = v->owner) global -= v->origin;
  return global;
}

Rect View::shadowedBounds() const {
  Rect r = getBounds();
  if (state & StateShadow) r.b += kShadowSize;
  return r;
}

bool View::mouseInView(Point global) const {
  return getExtent().contains(makeLocal(global));
}

// --- Drawing ---

void View::draw() {
  DrawBuffer buffer(size.x);
  buffer.moveChar(0, ' ', mapColor(1), size.x);
  writeLine(0, 0, size.x, size.y, buffer);
}

void View::drawView() {
  if (exposed()) draw();
}

void View::updateExposed() {
  const bool visible = (state & StateVisible) != 0;
  const bool shown = visible && (owner != nullptr ? owner->exposed() : rootScreen() != nullptr);
  // Through setState, so that a view learns when it comes on screen or leaves it.
  if (shown != exposed()) setState(StateExposed, shown);
}

void View::writeBuf(int x, int y, int w, int h, const DrawBuffer& buffer) {
  for (int row = 0; row < h; ++row) {
    if (static_cast<long>(row + 1) * w > buffer.width()) break;
    writeRow(x, y + row, w, buffer.data() + row * w);
  }
}

void View::writeLine(int x, int y, int w, int h, const DrawBuffer& buffer) {
  w = std::min(w, buffer.width());
  for (int row = 0; row < h; ++row) writeRow(x, y + row, w, buffer.data());
}

void View::writeChar(int x, int y, std::uint8_t ch, std::uint8_t color, int count) {
  if (count <= 0) return;
  DrawBuffer buffer(count);
  buffer.moveChar(0, ch, mapColor(color), count);
  writeRow(x, y, count, buffer.data());
}

void View::writeStr(int x, int y, std::string_view text, std::uint8_t color) {
  if (text.empty()) return;
  DrawBuffer buffer(static_cast<int>(text.size()));
  const int used = buffer.moveStr(0, text, mapColor(color));
  writeRow(x, y, used, buffer.data());
}

void View::writeRow(int x, int y, int w, const Cell* cells) {
  if (!exposed() || y < 0 || y >= size.y) return;
  const int x1 = std::max(x, 0);
  const int x2 = std::min(x + w, size.x);
  if (x1 >= x2) return;
  ascend(this, y, x1, x2, cells + (x1 - x), false);
}

void View::ascend(const View* view, int y, int x1, int x2, const Cell* cells, bool shadowed) {
  y += view->origin.y;
  x1 += view->origin.x;
  x2 += view->origin.x;
  const Group* group = view->owner;
  if (group == nullptr) {
    ScreenBuffer* screen = view->rootScreen();
    if (screen == nullptr) return;
    for (int x = x1; x < x2; ++x) {
      if (!screen->contains(x, y)) continue;
      Cell cell = cells[x - x1];
      if (shadowed) cell.attr = kShadowAttribute;
      screen->at(x, y) = cell;
    }
    return;
  }
  if (y < 0 || y >= group->size.y) return;
  const int c1 = std::max(x1, 0);
  const int c2 = std::min(x2, group->size.x);
  if (c1 >= c2) return;
  clipBySiblings(view, group->indexOf(view) - 1, y, c1, c2, cells + (c1 - x1), shadowed);
}

void View::clipBySiblings(const View* view, int index, int y, int x1, int x2, const Cell* cells,
                          bool shadowed) {
  const Group* group = view->owner;
  for (; index >= 0; --index) {
    const View* front = group->subviews()[static_cast<std::size_t>(index)];
    if (!(front->state & StateVisible)) continue;
    const Rect b = front->getBounds();
    if (y >= b.a.y && y < b.b.y && x1 < b.b.x && x2 > b.a.x) {
      // The front view hides the middle; either side may still lie in its shadow.
      if (x1 < b.a.x) clipBySiblings(view, index, y, x1, b.a.x, cells, shadowed);
      if (x2 > b.b.x) clipBySiblings(view, index, y, b.b.x, x2, cells + (b.b.x - x1), shadowed);
      return;
    }
    if (shadowed || !(front->state & StateShadow)) continue;
    int s1 = 0;
    int s2 = 0;
    if (y >= b.b.y && y < b.b.y + kShadowSize.y) {
      s1 = b.a.x + kShadowSize.x, s2 = b.b.x + kShadowSize.x;
    } else if (y >= b.a.y + kShadowSize.y && y < b.b.y) {
      s1 = b.b.x, s2 = b.b.x + kShadowSize.x;
    } else {
      continue;
    }
    if (x1 >= s2 || x2 <= s1) continue;
    const int m1 = std::max(x1, s1);
    const int m2 = std::min(x2, s2);
    if (x1 < m1) clipBySiblings(view, index - 1, y, x1, m1, cells, false);
    clipBySiblings(view, index - 1, y, m1, m2, cells + (m1 - x1), true);
    if (x2 > m2) clipBySiblings(view, index - 1, y, m2, x2, cells + (m2 - x1), false);
    return;
  }
  ascend(group, y, x1, x2, cells, shadowed);
}

// --- Colours ---

Palette View::getPalette() const {
  return {};
}

std::uint8_t View::mapColor(std::uint8_t index) const {
  if (index == 0) return kErrorAttribute;
  int entry = index;
  for (const View* v = this; v != nullptr; v = v->owner) {
    const Palette palette = v->getPalette();
    if (palette.empty()) continue;
    if (!palette.holds(entry)) return kErrorAttribute;
    entry = palette[entry];
  }
  return static_cast<std::uint8_t>(entry);
}

std::uint16_t View::getColor(std::uint16_t indices) const {
  const std::uint8_t low = mapColor(static_cast<std::uint8_t>(indices & 0xFF));
  const std::uint8_t high =
      (indices >> 8) != 0 ? mapColor(static_cast<std::uint8_t>(indices >> 8)) : 0;
  return static_cast<std::uint16_t>(high << 8 | low);
}

// --- Events ---

void View::handleEvent(Event& event) {
  if (event.what == EvMouseDown && !(state & (StateSelected | StateDisabled)) &&
      (options & OptionSelectable)) {
    select();
    if (!(options & OptionFirstClick)) event.clear();
  }
}

void View::getEvent(Event& event) {
  if (owner != nullptr)
    owner->getEvent(event);
  else
    event.clear();
}

void View::putEvent(const Event& event) {
  if (owner != nullptr) owner->putEvent(event);
}

bool View::mouseEvent(Event& event, std::uint16_t mask) {
  do {
    getEvent(event);
  } while (!(event.what & (mask | EvMouseUp)));
  return event.what != EvMouseUp;
}

// --- State ---

void View::setState(std::uint16_t bits, bool enable) {
  const std::uint16_t old = state;
  if (enable)
    state |= bits;
  else
    state &= static_cast<std::uint16_t>(~bits);
  if (owner == nullptr) {
    if (bits & StateVisible) updateExposed();
    return;
  }
  if ((bits & StateVisible) && old != state) {
    updateExposed();
    // The current view hidden, or a view shown in a group with none current: the group
    // chooses its current view anew.
    if (enable ? owner->current == nullptr : owner->current == this) owner->resetCurrent();
    owner->drawUnder(shadowedBounds());
  }
  if ((bits & StateShadow) && old != state) {
    Rect r = getBounds();
    r.b += kShadowSize;
    owner->drawUnder(r);
  }
  if ((bits & StateFocused) && old != state)
    message(owner, EvBroadcast, enable ? CmdReceivedFocus : CmdReleasedFocus, this);
}

void View::show() {
  if (!(state & StateVisible)) setState(StateVisible, true);
}

void View::hide() {
  if (state & StateVisible) setState(StateVisible, false);
}

void View::select() {
  if (!(options & OptionSelectable)) return;
  if (options & OptionTopSelect) makeFirst();
  if (owner != nullptr) owner->setCurrent(this);
}

void View::makeFirst() {
  if (owner != nullptr) putInFrontOf(owner->first());
}

void View::putInFrontOf(View* target) {
  if (owner == nullptr || target == this) return;
  Group* group = owner;
  auto& list = group->subviews_;
  const auto self = std::find(list.begin(), list.end(), this);
  if (self == list.end()) return;
  if (target != nullptr && target->owner != group) return;
  // Nothing to do when already just in front of the target.
  const auto after = self + 1;
  if ((target == nullptr && after == list.end()) || (after != list.end() && *after == target))
    return;
  list.erase(self);
  const auto place = target == nullptr ? list.end() : std::find(list.begin(), list.end(), target);
  list.insert(place, this);
  if (state & StateVisible) group->drawUnder(shadowedBounds());
  if (options & OptionSelectable) group->resetCurrent();
}

View* View::nextView() const {
  if (owner == nullptr) return nullptr;
  const int i = owner->indexOf(this);
  const auto& list = owner->subviews();
  return i >= 0 && static_cast<std::size_t>(i + 1) < list.size()
             ? list[static_cast<std::size_t>(i + 1)]
             : nullptr;
}

View* View::prevView() const {
  if (owner == nullptr) return nullptr;
  const int i = owner->indexOf(this);
  return i > 0 ? owner->subviews()[static_cast<std::size_t>(i - 1)] : nullptr;
}

// --- Commands ---

bool View::commandEnabled(std::uint16_t command) {
  return enabledCommands().set.has(command);
}

void View::enableCommand(std::uint16_t command) {
  enableCommands(CommandSet{command});
}

void View::disableCommand(std::uint16_t command) {
  disableCommands(CommandSet{command});
}

void View::enableCommands(const CommandSet& commands) {
  CommandSet next = enabledCommands().set;
  next.add(commands);
  setEnabled(next);
}

void View::disableCommands(const CommandSet& commands) {
  CommandSet next = enabledCommands().set;
  next.remove(commands);
  setEnabled(next);
}

CommandSet View::getCommands() {
  return enabledCommands().set;
}

void View::setCommands(const CommandSet& commands) {
  setEnabled(commands);
}

bool View::takeCommandSetChanged() {
  EnabledCommands& commands = enabledCommands();
  const bool changed = commands.changed;
  commands.changed = false;
  return changed;
}

// --- The program's services ---

bool View::terminalLost() const {
  return owner != nullptr && owner->terminalLost();
}

PaletteKind View::paletteKind() const {
  return owner != nullptr ? owner->paletteKind() : PaletteKind::Color;
}

void View::reportOutOfMemory() {
  if (owner != nullptr) owner->reportOutOfMemory();
}

std::unique_ptr<View> View::checkNewView(std::unique_ptr<View> view) {
  if (view == nullptr) {
    reportOutOfMemory();
    return nullptr;
  }
  if (objectHeap().lowMemory()) {
    // Gone before the report, which needs room of its own to tell the user.
    view.reset();
    reportOutOfMemory();
    return nullptr;
  }
  if (!view->valid(CmdValidityCheck)) return nullptr;
  return view;
}

// --- Modal execution ---

std::size_t View::dataSize() const {
  return 0;
}

void View::getData(void*) const {}

void View::setData(const void*) {}

std::uint16_t View::execute() {
  return CmdCancel;
}

void View::endModal(std::uint16_t command) {
  if (View* top = owner != nullptr ? owner->topView() : nullptr) top->endModal(command);
}

bool View::valid(std::uint16_t) {
  return true;
}

View* View::topView() {
  for (View* v = this; v != nullptr; v = v->owner)
    if (v->state & StateModal) return v;
  return nullptr;
}

void* message(View* receiver, std::uint16_t what, std::uint16_t command, void* info) {
  if (receiver == nullptr) return nullptr;
  Event event;
  event.what = what;
  event.message = {command, info};
  receiver->handleEvent(event);
  return event.what == EvNothing ? event.message.info : nullptr;
}

}  // namespace quorlane
