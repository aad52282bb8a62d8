// The program object: the framework's application with the program's menus and status line, its
// palettes, the clock and the free-memory figure on the top and bottom rows, the hidden clipboard
// window, the windows of the files named on the command line, and the commands of the first
// menus (new, open, change directory, about, quick help, calendar, calculator, clipboard). When
// the terminal goes away it writes every changed text to a rescue copy.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/rescue_copy.h"
#include "framework/program/application.h"
#include "tools/clock.h"

namespace quorlane {

class EditorWindow;
class FreeMemoryDisplay;
class TimeDisplay;

class EditorApp : public Application {
 public:
  // Builds the program on `terminal` and opens `arguments` (file names and patterns); the clock
  // and the calendar read `clock`, which must outlive the application.
  EditorApp(Terminal& terminal, std::span<const std::string> arguments,
            const Clock& clock = systemClock());
  ~EditorApp() override;

  // A window over the whole desktop whose editor reads `fileName` (none when empty), hidden
  // unless `visible`, in front of the others. Null when it was refused.
  EditorWindow* openEditorWindow(std::string_view fileName, bool visible);
  // The open-file dialog listing by `wildcard`; an accepted name opens its window.
  void openFileDialog(std::string_view wildcard);

  // The framework's fetch, then mouse presses of any button but the left one alone dropped.
  void fetchEvent(Event& event) override;
  // The framework's handling, then the program's commands.
  void handleEvent(Event& event) override;
  // The framework's idle work, the gadgets, and Tile and Cascade while a window can be tiled.
  void onIdle() override;
  // Until just after the clock's next second: nothing else on screen moves by itself.
  int idleWaitMs() const override;
  Palette palette() const override;
  View* buildMenuBar(const Rect& bounds) override;
  View* buildStatusLine(const Rect& bounds) override;
  void reportOutOfMemory() override;
  // Writes every changed text to a rescue copy; what became of each is kept for `rescued`.
  void onTerminalLost(InputKind kind) override;

  // The changed texts met when the terminal went away and their copies, for the messages after
  // the run.
  const std::vector<Rescue>& rescued() const { return rescued_; }

  TimeDisplay* timeDisplay = nullptr;              // the clock on the menu-bar row, or none
  FreeMemoryDisplay* freeMemoryDisplay = nullptr;  // the free figure on the status row, or none
  EditorWindow* clipboardWindow = nullptr;         // the hidden window of the clipboard, or none

 private:
  // Each name opens a window, each pattern (or name ending in "/") the open-file dialog, until
  // one is refused for lack of memory: the rest would only be refused too, each with the same
  // message to dismiss.
  void openArguments(std::span<const std::string> arguments);
  void showClipboard();

  std::size_t paletteIndex_;  // the palette the display calls for, chosen once at start
  const Clock& clock_;
  std::vector<Rescue> rescued_;  // each changed text met when the terminal went, and its copy
  int memoryRefusals_ = 0;       // windows and dialogs refused for lack of memory so far
};

}  // namespace quorlane
