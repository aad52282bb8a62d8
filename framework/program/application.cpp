#include "framework/program/application.h"

#include <cstdio>
#include <cstring>

#include "framework/core/commands.h"
#include "framework/dialogs/message_box.h"
#include "framework/menus/status_line.h"
#include "framework/windows/desktop.h"
#include "framework/windows/standard_palettes.h"
#include "framework/windows/window.h"
#include "system/cp866.h"
#include "system/file_name_encoding.h"
#include "system/shell_runner.h"
#include "terminal/key_codes.h"

namespace quorlane {

namespace {

// The digit 1 to 9 of an Alt+digit key, or 0.
int altDigit(std::uint16_t keyCode) {
  for (char d = '1'; d <= '9'; ++d)
    if (keyCode == keyAltDigit(d)) return d - '0';
  return 0;
}

// Where the desktop, the status line and the menu bar go in an application of `r`'s extent: the
// rows between the first and the last, the last row, the first row (none of them upside down in
// a terminal of one row).
struct PartBounds {
  Rect desktop;
  Rect statusLine;
  Rect menuBar;
};

PartBounds partBounds(const Rect& r) {
  const int desktopTop = std::min(r.a.y + 1, r.b.y);
  const int desktopBottom = std::max(r.b.y - 1, desktopTop);
  return {{r.a.x, desktopTop, r.b.x, desktopBottom},
          {r.a.x, std::max(r.b.y - 1, r.a.y), r.b.x, r.b.y},
          {r.a.x, r.a.y, r.b.x, std::min(r.a.y + 1, r.b.y)}};
}

}  // namespace

Application::Application(Terminal& terminal, std::size_t heapParagraphs)
    : ApplicationState(heapParagraphs),
      Group({0, 0, terminal.screen().width(), terminal.screen().height()}),
      terminal_(terminal) {
  state |= StateSelected | StateFocused | StateActive;
  updateExposed();
}

Application::~Application() {
  // The subviews go while the program state they were made in is still there.
  destroyAll();
  desktop = nullptr;
  statusLine = nullptr;
  menuBar = nullptr;
}

void Application::buildViews() {
  const PartBounds parts = partBounds(getExtent());
  desktop = buildDesktop(parts.desktop);
  if (desktop != nullptr) {
    desktop->growMode = GrowHiX | GrowHiY;
    insert(desktop);
  }
  statusLine = buildStatusLine(parts.statusLine);
  if (statusLine != nullptr) {
    statusLine->growMode = GrowLoY | GrowHiX | GrowHiY;
    insert(statusLine);
  }
  menuBar = buildMenuBar(parts.menuBar);
  if (menuBar != nullptr) {
    menuBar->growMode = GrowHiX;
    insert(menuBar);
  }
  // The menu bar and the status line must not take the focus from the desktop.
  setCurrent(desktop);
}

Desktop* Application::buildDesktop(const Rect& bounds) {
  return new Desktop(bounds);
}

View* Application::buildStatusLine(const Rect&) {
  return nullptr;
}

View* Application::buildMenuBar(const Rect&) {
  return nullptr;
}

void Application::run() {
  drawView();
  setState(StateModal, true);
  execute();
  setState(StateModal, false);
}

void Application::step() {
  Event event;
  getEvent(event);
  handleEvent(event);
}

void Application::getEvent(Event& event) {
  fetchEvent(event);
}

void Application::putEvent(const Event& event) {
  pending_ = event;
}

void Application::fetchEvent(Event& event) {
  event.clear();
  if (terminalLost_) {
    if (heldButtons_ != 0) {
      // No release will be reported: let the loop that follows the held button end first.
      event.what = EvMouseUp;
      event.mouse.where = lastMouse_;
      heldButtons_ = 0;
      return;
    }
    // No input will come any more: end the loop that asks, and the one around it next time.
    innermostModal()->endModal(CmdQuit);
    return;
  }
  if (pending_) {
    event = std::move(*pending_);
    pending_.reset();
  } else {
    // The queue is empty: the idle work runs now, before the wait, so that input coming
    // steadily (key repeat, a held button, a drag) never holds it back, and what it drew is
    // shown with the rest.
    onIdle();
    flushScreen();
    pollInput(event);
  }
  if (statusLine != nullptr &&
      (event.what == EvKeyDown || (event.what == EvMouseDown && statusLine->containsMouse(event))))
    statusLine->handleEvent(event);
}

int Application::idleWaitMs() const {
  return kIdleWaitMs;
}

void Application::pollInput(Event& event) {
  int wait = idleWaitMs();
  if (heldButtons_ != 0) {
    const std::uint64_t now = terminal_.nowMs();
    wait = nextAutoMs_ > now
               ? static_cast<int>(std::min<std::uint64_t>(nextAutoMs_ - now, kIdleWaitMs))
               : 0;
  }
  const std::optional<InputEvent> input = terminal_.nextEvent(wait);
  const std::uint64_t now = terminal_.nowMs();
  if (!input) {
    if (heldButtons_ != 0 && now >= nextAutoMs_) {
      event.what = EvMouseAuto;
      event.mouse.where = lastMouse_;
      event.mouse.buttons = heldButtons_;
      nextAutoMs_ = now + kAutoRepeatIntervalMs;
    }
    return;
  }
  switch (input->kind) {
    case InputKind::Key:
      event = Event::key(input->keyCode, input->modifiers);
      break;
    case InputKind::Paste:
      event = Event::key(0);
      event.keyDown.text = input->text;
      break;
    case InputKind::MousePress:
    case InputKind::MouseRelease:
    case InputKind::MouseMove: {
      const Point where{input->x, input->y};
      event.mouse.where = where;
      event.mouse.buttons = input->buttons;
      event.mouse.modifiers = input->modifiers;
      if (input->kind == InputKind::MousePress) {
        event.what = EvMouseDown;
        event.mouse.doubleClick = now - lastPressMs_ <= kDoubleClickMs &&
                                  where == lastPressWhere_ && input->buttons == lastPressButtons_;
        // A double click ends the pair: a third press starts a new one.
        lastPressWhere_ = event.mouse.doubleClick ? Point{-1, -1} : where;
        lastPressMs_ = now;
        lastPressButtons_ = input->buttons;
        nextAutoMs_ = now + kAutoRepeatDelayMs;
      } else {
        event.what = input->kind == InputKind::MouseRelease ? EvMouseUp : EvMouseMove;
      }
      heldButtons_ = input->buttons;
      lastMouse_ = where;
      break;
    }
    case InputKind::MouseWheel:
      // To the view under the mouse, like a press; only views that ask for it take it.
      event.what = EvMouseWheel;
      event.mouse.where = Point{input->x, input->y};
      event.mouse.modifiers = input->modifiers;
      event.mouse.wheel = input->wheel;
      break;
    case InputKind::Resize:
      resizeTo(input->width, input->height);
      break;
    case InputKind::HangUp:
    case InputKind::Terminate:
      if (!terminalLost_) {
        terminalLost_ = true;
        onTerminalLost(input->kind);
      }
      break;
  }
}

void Application::onIdle() {
  if (auto* line = dynamic_cast<StatusLine*>(statusLine)) line->update();
  if (View::takeCommandSetChanged()) message(this, EvBroadcast, CmdCommandSetChanged, nullptr);
}

Palette Application::palette() const {
  return applicationPalette(terminal_.paletteKind());
}

void Application::reportOutOfMemory() {}

PaletteKind Application::paletteKind() const {
  return terminal_.paletteKind();
}

void Application::onTerminalLost(InputKind) {}

View* Application::innermostModal() {
  View* modal = this;
  for (View* v = this; v != nullptr;) {
    if (v->state & StateModal) modal = v;
    auto* g = dynamic_cast<Group*>(v);
    v = g != nullptr ? g->current : nullptr;
  }
  return modal;
}

Window* Application::insertCheckedWindow(std::unique_ptr<Window> window) {
  window = validView(std::move(window));
  if (window == nullptr || desktop == nullptr) return nullptr;
  if (!desktop->valid(CmdReleasedFocus)) return nullptr;
  Window* inserted = window.get();
  desktop->insert(window.release());
  return inserted;
}

void Application::dosShell() {
  terminal_.suspend();
  // Only a hint: the shell runs whether or not it could be shown.
  static_cast<void>(std::fputs("Type EXIT to return...\n", stdout));
  static_cast<void>(std::fflush(stdout));
  // However the shell ended, or if it could not start, the program takes the terminal back.
  const RunOutcome outcome = runShell();
  terminal_.resume();
  drawView();
  // A shell that could not start would only flash the screen: the user is told why.
  if (outcome.status == RunStatus::CannotStart && desktop != nullptr)
    messageBox(*desktop, "Cannot start the shell %s: %s."_cp866,
               {displayFileName(shellPath()), std::strerror(outcome.code)},
               MessageError | MessageOkButton);
}

void Application::tile() {
  if (desktop != nullptr) desktop->tile(desktop->getExtent());
}

void Application::cascade() {
  if (desktop != nullptr) desktop->cascade(desktop->getExtent());
}

void Application::handleEvent(Event& event) {
  if (event.what == EvKeyDown) {
    if (const int digit = altDigit(event.keyDown.keyCode);
        digit != 0 && desktop != nullptr &&
        message(desktop, EvBroadcast, CmdSelectWindowNum,
                reinterpret_cast<void*>(static_cast<std::intptr_t>(digit))) != nullptr) {
      event.clear();
      return;
    }
  }
  Group::handleEvent(event);
  if (event.what != EvCommand) return;
  switch (event.message.command) {
    case CmdExit:
    case CmdQuit:
      endModal(event.message.command);
      break;
    case CmdTile:
      tile();
      break;
    case CmdCascade:
      cascade();
      break;
    case CmdDosShell:
      dosShell();
      break;
    default:
      return;
  }
  event.clear();
}

bool Application::valid(std::uint16_t command) {
  return command == CmdQuit || Group::valid(command);
}

void Application::draw() {
  terminal_.screen().fill(Cell{});
  Group::draw();
}

void Application::resizeTo(int width, int height) {
  // The terminal's screen already has the new size; every cell of it is blank.
  changeBounds({0, 0, width, height});
  // The grow modes keep the parts in their rows from every size but one row, which leaves none
  // between the first and the last: the desktop then has a row of its own below the screen, and
  // would grow from it into the status line's row. Each part is put back in its rows.
  const PartBounds parts = partBounds(getExtent());
  const std::pair<View*, Rect> placed[] = {
      {desktop, parts.desktop}, {statusLine, parts.statusLine}, {menuBar, parts.menuBar}};
  for (const auto& [part, bounds] : placed)
    if (part != nullptr && part->getBounds() != bounds) part->changeBounds(bounds);
}

CursorState Application::focusedCursor() const {
  const View* v = this;
  while (const auto* g = dynamic_cast<const Group*>(v)) {
    if (g->current == nullptr || !(g->current->state & StateVisible)) break;
    v = g->current;
  }
  CursorState shown;
  if (v == this || !(v->state & StateCursorVisible) || !v->exposed()) return shown;
  if (!v->getExtent().contains(v->cursor)) return shown;
  // The cursor shows only where the view itself shows: inside every owner, and under no view
  // in front at any level.
  Point p = v->cursor;
  for (const View* level = v; level->owner != nullptr; level = level->owner) {
    p += level->origin;
    const Group* g = level->owner;
    if (!g->getExtent().contains(p)) return shown;
    for (int i = g->indexOf(level) - 1; i >= 0; --i) {
      const View* front = g->subviews()[static_cast<std::size_t>(i)];
      if ((front->state & StateVisible) && front->getBounds().contains(p)) return shown;
    }
  }
  shown.x = static_cast<std::int16_t>(p.x);
  shown.y = static_cast<std::int16_t>(p.y);
  shown.visible = true;
  shown.shape = (v->state & StateBlockCursor) ? CursorShape::Block : CursorShape::Underline;
  return shown;
}

void Application::flushScreen() {
  terminal_.setCursor(focusedCursor());
  terminal_.flush();
}

}  // namespace quorlane
