// The program object: the root group that owns the program state, the desktop, the menu bar and
// the status line, fetches events from the terminal (with put-back, auto-repeat of a held
// button, double-click detection and idle work), runs the main loop and the window commands, and
// answers what views ask of the program (the display, the terminal's loss, a lack of memory).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "framework/core/group.h"
#include "system/program_state.h"
#include "terminal/terminal.h"

namespace quorlane {

class Desktop;
class Window;

// Mouse timing: a held button repeats after the delay and then at the interval; a second press
// within the double-click time at the same cell with the same buttons is a double click.
inline constexpr std::uint64_t kAutoRepeatDelayMs = 400;
inline constexpr std::uint64_t kAutoRepeatIntervalMs = 50;
inline constexpr std::uint64_t kDoubleClickMs = 400;
// How long the loop waits for input at most by default, so that the idle work runs again at
// least this often.
inline constexpr int kIdleWaitMs = 100;

// The program state an application owns: a base ahead of its views, so that it is set up before
// the first of them (the application's own list of subviews) and torn down after the last.
class ApplicationState {
 protected:
  explicit ApplicationState(std::size_t heapParagraphs) : programState(heapParagraphs) {}

  ProgramState programState;  // in force while the application lives
};

class Application : private ApplicationState, public Group {
 public:
  // Covers the whole terminal, and sets up the program state (system/program_state.h) with an
  // object heap of `heapParagraphs` paragraphs; the state is in force until the application is
  // destroyed. A derived application calls `buildViews` first thing in its constructor (the
  // builders are virtual, so the base constructor cannot call them).
  explicit Application(Terminal& terminal,
                       std::size_t heapParagraphs = ObjectHeap::kDefaultParagraphs);
  ~Application() override;

  // Builds, in this order, the desktop, the status line and the menu bar through the builders.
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
  // How long the loop may wait for input before the idle work must run again (kIdleWaitMs by
  // default). An application whose idle work follows a clock waits until the clock moves on, so
  // that an idle program does not wake for nothing.
  virtual int idleWaitMs() const;
  // The application palette; by default the standard one the display calls for.
  virtual Palette palette() const;
  Palette getPalette() const override { return palette(); }
  // Told when a new view was refused for lack of memory; nothing by default.
  void reportOutOfMemory() override;
  // The kind of palette the terminal shows.
  PaletteKind paletteKind() const override;
  // Told once when the terminal went away or a signal asked the program to end (kind: HangUp or
  // Terminate), the place to save what must not be lost; nothing by default. After it every
  // modal loop ends with CmdQuit, the innermost first, and so does the main loop, without
  // asking the windows.
  virtual void onTerminalLost(InputKind kind);
  // True once the terminal is gone: a loop of its own (not `execute`) should end at once.
  bool terminalLost() const override { return terminalLost_; }

  // Checks `window` (validView), asks the active window whether it can give up the focus, and
  // inserts the window into the desktop in front, which then owns it. Returns it, or null when
  // it was refused (and destroyed).
  template <class W>
  W* insertWindow(std::unique_ptr<W> window) {
    return static_cast<W*>(insertCheckedWindow(std::move(window)));
  }

  // Hands the terminal to the user's shell ("Type EXIT to return..." first), then redraws; a
  // shell that cannot be started is reported in a message box.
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
  Window* insertCheckedWindow(std::unique_ptr<Window> window);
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
  bool terminalLost_ = false;          // the terminal is gone: every loop is being ended
};

}  // namespace quorlane
