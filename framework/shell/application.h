// The program object: the root group that owns the desktop, the menu bar and the status line,
// fetches events from the terminal (with put-back, auto-repeat of a held button, double-click
// detection and idle work), runs the main loop and the window commands, and checks new views
// against the object heap's reserve.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/core/group.h"
#include "terminal/terminal.h"

namespace quorlane {

class Desktop;
class Window;

// Mouse timing: a held button repeats after the delay and then at the interval; a second press
// within the double-click time at the same cell with the same buttons is a double click.
inline constexpr std::uint64_t kAutoRepeatDelayMs = 400;
inline constexpr std::uint64_t kAutoRepeatIntervalMs = 50;
inline constexpr std::uint64_t kDoubleClickMs = 400;
// How long the loop waits for input at most, so that the idle work runs again at least this
// often.
inline constexpr int kIdleWaitMs = 100;

class Application : public Group {
 public:
  // Covers the whole terminal. A derived application calls `buildViews` first thing in its
  // constructor (the builders are virtual, so the base constructor cannot call them).
  explicit Application(Terminal& terminal);
  ~Application() override;

  // The running application (the one constructed last and not yet destroyed), or null.
  static Application* instance();

  // Builds, in this order, the desktop, the status line and the menu bar through the builders.
  // These are the first views made on the object heap, so a heap bound set before this call
  // (`setMaxHeapParagraphs`) is the one the heap takes.
  void buildViews();
  // The builders get the bounds their view should have: the rows between the first and the
  // last, the last row, the first row. The status line and menu bar default to none.
  virtual Desktop* buildDesktop(const Rect& bounds);
  virtual View* buildStatusLine(const Rect& bounds);
  virtual View* buildMenuBar(const Rect& bounds);

  // Runs the main loop until a command ends it (CmdExit once every view agrees, CmdQuit at once).
  void run();
  // One turn of the loop: fetch one event and handle it.
  void step();

  // The next event: a put-back one, else (none pending) the idle work, then terminal input
  // or, when none came within the wait, an empty event. A key press, or a mouse press over
  // the status line, goes to the status line first, which turns its hot keys into commands.
  virtual void fetchEvent(Event& event);
  void getEvent(Event& event) override;
  void putEvent(const Event& event) override;
  // True while a put-back event waits.
  bool eventPending() const { return pending_.has_value(); }
  // Work between events: the status line follows the focused view's help context, and a
  // changed command set is announced with CmdCommandSetChanged.
  virtual void onIdle();
  // The application palette; by default the standard one the display calls for.
  virtual Palette palette() const;
  Palette getPalette() const override { return palette(); }
  // Told when a new view was refused for lack of memory; nothing by default.
  virtual void reportOutOfMemory();
  // Told once when the terminal went away or a signal asked the program to end (kind: HangUp or
  // Terminate), the place to save what must not be lost; nothing by default. After it every
  // modal loop ends with CmdQuit, the innermost first, and so does the main loop, without
  // asking the windows.
  virtual void onTerminalLost(InputKind kind);
  // True once the terminal is gone: a loop of its own (not `execute`) should end at once.
  bool terminalLost() const { return terminalLost_; }

  // Checks a newly built view: null, or the heap below its reserve, or a view that is not valid
  // with CmdValidityCheck, gives null (the view destroyed; the heap case reported). Else `view`.
  View* validView(View* view);
  // Checks `window`, asks the active window whether it can give up the focus, and inserts the
  // window into the desktop in front. Returns it, or null when it was refused (and destroyed).
  Window* insertWindow(Window* window);

  // Hands the terminal to the user's shell ("Type EXIT to return..." first), then redraws.
  virtual void dosShell();
  // Tile and cascade over the desktop's whole area.
  void tile();
  void cascade();

  // Exit and tile, cascade, shell, Alt+digit window selection; then the views' handling.
  void handleEvent(Event& event) override;
  // CmdQuit needs no one's agreement.
  bool valid(std::uint16_t command) override;
  // Blanks the screen, then draws every view, so no cell keeps what was there before.
  void draw() override;

  Terminal& terminal() { return terminal_; }
  // Draws the cursor of the focused view into the terminal and shows the frame.
  void flushScreen();

  Desktop* desktop = nullptr;  // the desktop, or none
  View* statusLine = nullptr;  // the status line, or none
  View* menuBar = nullptr;     // the menu bar, or none

 protected:
  ScreenBuffer* rootScreen() const override { return &terminal_.screen(); }

 private:
  // Reads terminal input into `event` (empty when there was none), making auto-repeat events.
  void pollInput(Event& event);
  void resizeTo(int width, int height);
  // The terminal cursor for the focused view.
  CursorState focusedCursor() const;
  // The innermost modal view on the focus chain (the application itself when none other).
  View* innermostModal();

  Terminal& terminal_;
  std::optional<Event> pending_;       // the put-back event
  std::uint8_t heldButtons_ = 0;       // buttons held now, as the last mouse report said
  Point lastMouse_;                    // where the mouse was last reported
  std::uint64_t nextAutoMs_ = 0;       // when the next auto-repeat event is due
  std::uint64_t lastPressMs_ = 0;      // time of the last press, for double clicks
  Point lastPressWhere_{-1, -1};       // its position
  std::uint8_t lastPressButtons_ = 0;  // its buttons
  Application* previous_ = nullptr;    // the instance before this one
  bool terminalLost_ = false;          // the terminal is gone: every loop is being ended
};

}  // namespace quorlane
