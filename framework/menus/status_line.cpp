/*
 * Draws one row of key hints and turns key presses and clicks on them into commands. The
 * definitions and their items are singly linked lists freed from the line's destructor; `items`
 * only points into one of them. update() follows the focus chain down from the owner to find a
 * help context, picks the matching list and redraws when it differs. Drawing and hit testing both
 * take positions from getItemRect, so a click finds the item shown there. A key is rewritten in
 * place, whereas a click queues its command.
 */
#include "framework/menus/status_line.h"

#include <string_view>

#include "framework/core/commands.h"
#include "framework/core/draw_buffer.h"
#include "framework/core/group.h"

namespace quorlane {

namespace {

using namespace std::string_view_literals;
constexpr std::string_view kStatusPalette = "\x02\x03\x04\x05\x06\x07"sv;

// The help context of the innermost focused view that names one, below `root`.
std::uint16_t focusedContext(const View* root) {
  std::uint16_t context = 0;
  for (const View* v = root; v != nullptr;) {
    // A deeper view overrides its owners, and 0 leaves the value alone: contexts 5, 0, 7 down the
    // chain give 7, while 5, 0, 0 give 5.
    if (v->helpCtx != 0) context = v->helpCtx;
    const auto* group = dynamic_cast<const Group*>(v);
    v = group != nullptr ? group->current : nullptr;
  }
  return context;
}

}  // namespace

StatusItem::StatusItem(std::string_view shown, std::uint16_t key, std::uint16_t cmd)
    : text(shown, viewHeap()), keyCode(key), command(cmd) {}

StatusDef::StatusDef(std::uint16_t first, std::uint16_t last,
                     std::initializer_list<StatusItem*> list)
    : StatusDef(first, last, std::span<StatusItem* const>(list)) {}

StatusDef::StatusDef(std::uint16_t first, std::uint16_t last, std::span<StatusItem* const> list)
    : min(first), max(last) {
  // `link` points at the pointer to fill next, first `items` and then the last item's `next`, so a
  // skipped null leaves no gap.
  StatusItem** link = &items;
  for (StatusItem* item : list) {
    if (item == nullptr) continue;
    *link = item;
    link = &item->next;
  }
}

StatusDef::~StatusDef() {
  while (items != nullptr) {
    StatusItem* following = items->next;
    delete items;
    items = following;
  }
}

StatusLine::StatusLine(const Rect& bounds, std::initializer_list<StatusDef*> list) : View(bounds) {
  growMode = GrowLoY | GrowHiX | GrowHiY;
  eventMask |= EvBroadcast;
  StatusDef** link = &defs;
  for (StatusDef* def : list) {
    if (def == nullptr) continue;
    *link = def;
    link = &def->next;
  }
  // Context 0 serves until the first update(); if no definition holds it, the line starts empty.
  items = itemsFor(0);
}

StatusLine::~StatusLine() {
  while (defs != nullptr) {
    StatusDef* following = defs->next;
    delete defs;
    defs = following;
  }
}

Palette StatusLine::getPalette() const {
  return Palette{kStatusPalette};
}

StatusItem* StatusLine::itemsFor(std::uint16_t context) const {
  for (StatusDef* def = defs; def != nullptr; def = def->next)
    if (def->holds(context)) return def->items;
  return nullptr;
}

void StatusLine::update() {
  const std::uint16_t context = focusedContext(owner);
  shownContext = context;
  StatusItem* shown = itemsFor(context);
  // Lists are compared by address, so moving between contexts of one definition causes no redraw.
  if (shown == items) return;
  items = shown;
  drawView();
}

Rect StatusLine::getItemRect(const StatusItem* item) const {
  int x = 0;
  for (const StatusItem* p = items; p != nullptr; p = p->next) {
    if (p->hidden()) continue;
    const int width = cstrLength(p->text) + 2;
    // With lengths 6 and 4 the items take columns 0-7 and 8-13; in a row of 13 the second gets no
    // rectangle, nor does any shown item after it.
    if (x + width > size.x) return {};
    if (p == item) return {x, 0, x + width, 1};
    x += width;
  }
  return {};
}

StatusItem* StatusLine::itemAt(int x) const {
  for (StatusItem* p = items; p != nullptr; p = p->next)
    if (!p->hidden() && getItemRect(p).contains({x, 0})) return p;
  return nullptr;
}

void StatusLine::draw() {
  drawSelect(nullptr);
}

void StatusLine::drawSelect(const StatusItem* selected) {
  DrawBuffer b(size.x);
  b.moveChar(0, ' ', static_cast<std::uint8_t>(getColor(kNormal)), size.x);
  for (const StatusItem* p = items; p != nullptr; p = p->next) {
    if (p->hidden()) continue;
    const Rect r = getItemRect(p);
    if (r.empty()) break;
    const bool enabled = commandEnabled(p->command);
    // The low byte colours the text, the high byte the key: 0x0202 uses kDisabled for both, so a
    // dimmed item's key does not stand out.
    const std::uint16_t colors =
        p == selected ? getColor(enabled ? 0x0604 : 0x0505) : getColor(enabled ? 0x0301 : 0x0202);
    b.moveChar(r.a.x, ' ', static_cast<std::uint8_t>(colors & 0xFF), r.width());
    b.moveCStr(r.a.x + 1, p->text, colors);
  }
  writeLine(0, 0, size.x, 1, b);
}

void StatusLine::handleEvent(Event& event) {
  View::handleEvent(event);
  switch (event.what) {
    case EvMouseDown: {
      const StatusItem* selected = nullptr;
      auto follow = [&] {
        const StatusItem* under =
            mouseInView(event.mouse.where) ? itemAt(makeLocal(event.mouse.where).x) : nullptr;
        if (under != selected) drawSelect(selected = under);
      };
      follow();
      while (mouseEvent(event, EvMouseMove | EvMouseAuto)) follow();
      // The event that ended the loop is checked too, so a release off the items leaves `selected`
      // null and issues nothing.
      follow();
      if (selected != nullptr && commandEnabled(selected->command))
        putEvent(Event::command(selected->command));
      event.clear();
      drawSelect(nullptr);
      break;
    }
    case EvKeyDown:
      for (const StatusItem* p = items; p != nullptr; p = p->next) {
        // Pasted text arrives with key code 0, which must not match an item without a key.
        if (p->keyCode != 0 && p->keyCode == event.keyDown.keyCode && commandEnabled(p->command)) {
          event = Event::command(p->command);
          return;
        }
      }
      break;
    case EvBroadcast:
      if (event.message.command == CmdCommandSetChanged) drawView();
      break;
    default:
      break;
  }
}

}  // namespace quorlane
