// A small program for the end-to-end tests: the windowing framework on the real terminal
// backend, with a menu bar holding a Window menu and a Dialogs menu, a status line, and numbered
// windows that can be opened, tiled, cascaded, stepped through, zoomed, moved and closed. The
// Dialogs menu runs the file dialog, the change-directory dialog and a message box, and opens a
// window titled with what each gave back. It is not the editor; it shows that the framework works
// on a real terminal.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "framework/core/commands.h"
#include "framework/dialogs/change_dir_dialog.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/message_box.h"
#include "framework/dialogs/run_dialog.h"
#include "framework/menus/menu.h"
#include "framework/menus/menu_bar.h"
#include "framework/menus/status_line.h"
#include "framework/program/application.h"
#include "framework/windows/desktop.h"
#include "framework/windows/window.h"
#include "system/file_name_encoding.h"
#include "terminal/key_codes.h"
#include "terminal/tty_terminal.h"
#include "tests/e2e/demo_layout.h"

namespace quorlane::testing {
namespace {

// The Dialogs menu's commands.
constexpr std::uint16_t CmdDemoNew = 30;
constexpr std::uint16_t CmdDemoOpenFile = 1100;
constexpr std::uint16_t CmdDemoChangeDir = 1101;
constexpr std::uint16_t CmdDemoMessage = 1102;

// The history lists of the file name and of the directory.
constexpr std::uint8_t kFileHistory = 1;
constexpr std::uint8_t kDirHistory = 101;

class DemoApp : public Application {
 public:
  explicit DemoApp(Terminal& terminal) : Application(terminal) { buildViews(); }

  View* buildMenuBar(const Rect& bounds) override {
    return new MenuBar(
        bounds,
        new Menu({
            new MenuItem("~W~indow", new Menu({
                                         new MenuItem("~N~ew", CmdDemoNew, keyF(3), "F3"),
                                         new MenuItem("~T~ile", CmdTile, 0),
                                         new MenuItem("C~a~scade", CmdCascade, 0),
                                         new MenuItem("Ne~x~t", CmdNextWindow, keyF(6), "F6"),
                                         new MenuItem("~Z~oom", CmdZoom, keyF(5), "F5"),
                                         new MenuItem("~C~lose", CmdClose, keyAltF(4), "Alt-F4"),
                                     })),
            new MenuItem("~D~ialogs", new Menu({
                                          new MenuItem("~O~pen file...", CmdDemoOpenFile, 0),
                                          new MenuItem("~C~hange dir...", CmdDemoChangeDir, 0),
                                          new MenuItem("~M~essage", CmdDemoMessage, 0),
                                      })),
        }));
  }

  View* buildStatusLine(const Rect& bounds) override {
    return new StatusLine(bounds,
                          {new StatusDef(0, 0xFFFF,
                                         {
                                             new StatusItem("~Alt-X~ Exit", keyAlt('x'), CmdExit),
                                             new StatusItem("~F3~ New", keyF(3), CmdDemoNew),
                                             new StatusItem("~F5~ Zoom", keyF(5), CmdZoom),
                                             new StatusItem("~Alt-F4~ Close", keyAltF(4), CmdClose),
                                             // Not shown: F9 opens the menu bar.
                                             new StatusItem("", keyF(9), CmdOpenMenu),
                                         })});
  }

  void handleEvent(Event& event) override {
    Application::handleEvent(event);
    if (event.what != EvCommand) return;
    switch (event.message.command) {
      case CmdDemoNew:
        openWindow();
        break;
      case CmdDemoOpenFile:
        openFile();
        break;
      case CmdDemoChangeDir:
        runDialog(*desktop, std::make_unique<ChangeDirDialog>(kDirHistory), nullptr);
        break;
      case CmdDemoMessage:
        askMessage();
        break;
      default:
        return;
    }
    event.clear();
  }

 private:
  // A new tileable window at the next place, numbered with the lowest number no open window
  // shows (none once 1 to 9 are all taken) and titled with its count.
  void openWindow() {
    auto window = std::make_unique<Window>(demoWindowBounds(opened_),
                                           "Window " + std::to_string(opened_ + 1), freeNumber());
    if (window != nullptr) window->options |= OptionTileable;
    if (insertWindow(std::move(window)) != nullptr) ++opened_;
  }

  // The file dialog on every file of the working directory; an accepted name opens a window
  // titled with its full path.
  void openFile() {
    // The record gives the input line its first text, and brings back the chosen path.
    std::string name = "*.*";
    const std::uint16_t answer =
        runDialog(*desktop,
                  std::make_unique<FileDialog>("*.*", kDemoOpenTitle, kDemoOpenLabel,
                                               FileDialogOpen, kFileHistory),
                  &name);
    if (answer == CmdFileAccept) openAnswer(displayFileName(name));
  }

  // A confirmation with Yes, No and Cancel; a window's title tells which one answered.
  void askMessage() {
    const std::uint16_t answer =
        messageBox(*desktop, kDemoMessageText, {kDemoMessageParam},
                   MessageConfirmation | MessageYesButton | MessageNoButton | MessageCancelButton);
    openAnswer(std::string(answer == CmdYes  ? kDemoAnswerYes
                           : answer == CmdNo ? kDemoAnswerNo
                                             : kDemoAnswerCancel));
  }

  // A window without a number, at the next place, titled `title` (CP866).
  void openAnswer(const std::string& title) {
    if (insertWindow(std::make_unique<Window>(demoAnswerBounds(opened_), title, 0)) != nullptr)
      ++opened_;
  }

  int freeNumber() const {
    for (int number = 1; number <= 9; ++number) {
      const View* holder = desktop->firstThat([number](View* v) {
        const auto* w = dynamic_cast<Window*>(v);
        return w != nullptr && w->number == number;
      });
      if (holder == nullptr) return number;
    }
    return 0;
  }

  int opened_ = 0;  // windows opened so far
};

}  // namespace
}  // namespace quorlane::testing

int main() {
  quorlane::TtyTerminalOpening opening = quorlane::TtyTerminal::open();
  if (!opening.terminal) {
    std::fprintf(stderr, "demo: %s\n", opening.error.c_str());
    return 1;
  }
  quorlane::testing::DemoApp app(*opening.terminal);
  app.run();
  return 0;
}
