#include "app/editor_app.h"

#include <cstdlib>

#include "app/app_commands.h"
#include "app/app_menus.h"
#include "app/app_palettes.h"
#include "app/editor_dialogs.h"
#include "app/info_boxes.h"
#include "app/rescue_copy.h"
#include "editor/editor_commands.h"
#include "editor/editor_dialog_hook.h"
#include "editor/editor_view.h"
#include "editor/editor_window.h"
#include "framework/core/commands.h"
#include "framework/dialogs/change_dir_dialog.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/message_box.h"
#include "framework/dialogs/run_dialog.h"
#include "framework/menus/menu_bar.h"
#include "framework/menus/status_line.h"
#include "framework/shell/desktop.h"
#include "system/cp866.h"
#include "system/path.h"
#include "system/wildcard.h"
#include "tools/calculator_dialog.h"
#include "tools/calendar_window.h"
#include "tools/free_memory_display.h"
#include "tools/time_display.h"

namespace quorlane {

namespace {

constexpr std::uint8_t kOpenHistory = 100;
constexpr std::uint8_t kChangeDirHistory = 101;

// The editing commands, disabled until an editor becomes active.
const CommandSet kStartUpDisabled{CmdCut,  CmdCopy,   CmdPaste, CmdUndo,    CmdClear,
                                  CmdSave, CmdSaveAs, CmdFind,  CmdReplace, CmdSearchAgain};
const CommandSet kArrangement{CmdTile, CmdCascade};

}  // namespace

EditorApp::EditorApp(Terminal& terminal, std::span<const std::string> arguments,
                     const Clock& clock)
    : Application(terminal),
      paletteIndex_(static_cast<std::size_t>(paletteIndex(terminal.paletteKind()))),
      clock_(clock) {
  buildViews();

  // The clock: the rightmost 9 columns of the menu bar's row.
  Rect r = getExtent();
  r.a.x = r.b.x - 9;
  r.b.y = r.a.y + 1;
  timeDisplay = new TimeDisplay(r, clock_);
  if (timeDisplay != nullptr) {
    timeDisplay->growMode = GrowLoX | GrowHiX;
    insert(timeDisplay);
  }
  // The free memory: 9 columns of the status line's row, ending one before the right edge.
  r = getExtent();
  r.b.x -= 1;
  r.a.x = r.b.x - 9;
  r.a.y = r.b.y - 1;
  freeMemoryDisplay = new FreeMemoryDisplay(r);
  if (freeMemoryDisplay != nullptr) {
    freeMemoryDisplay->growMode = GrowAll;
    insert(freeMemoryDisplay);
  }

  disableCommands(kStartUpDisabled);
  // From here every message of the editor goes through the program's dialogs, the clipboard's
  // own included.
  EditorDialogHook = showEditorDialog;
  clipboardWindow = openEditorWindow({}, false);
  if (clipboardWindow != nullptr) {
    clipboardEditor = clipboardWindow->editor;
    clipboardWindow->editor->undoEnabled = false;
  }
  openArguments(arguments);
}

EditorApp::~EditorApp() {
  // The windows go while the editors' state still knows its clipboard.
  destroyAll();
  clipboardEditor = nullptr;
  EditorDialogHook = defaultEditorDialog;
}

void EditorApp::openArguments(std::span<const std::string> arguments) {
  for (const std::string& argument : arguments) {
    const std::string name = withAnyFilePattern(argument);
    if (hasWildcard(name)) {
      openFileDialog(name);
    } else {
      openEditorWindow(expandPath(name).value_or(name), true);
    }
  }
}

EditorWindow* EditorApp::openEditorWindow(std::string_view fileName, bool visible) {
  if (desktop == nullptr) return nullptr;
  View* checked = validView(new EditorWindow(desktop->getExtent(), fileName, 0));
  auto* window = static_cast<EditorWindow*>(checked);
  if (window == nullptr) return nullptr;
  if (!visible) window->hide();
  desktop->insert(window);
  return window;
}

void EditorApp::openFileDialog(std::string_view wildcard) {
  // The record takes the chosen full name back; a wildcard in it leaves the dialog's own.
  std::string name = "*.*";
  const std::uint16_t answer =
      runDialog(new FileDialog(wildcard, "Откpыть Файл"_cp866, "~N~ame"_cp866,
                               FileDialogOpen | FileDialogHelp, kOpenHistory),
                &name);
  if (answer != CmdCancel) openEditorWindow(name, true);
}

void EditorApp::fetchEvent(Event& event) {
  Application::fetchEvent(event);
  if (event.what == EvMouseDown && event.mouse.buttons != kButtonLeft) event.clear();
}

void EditorApp::handleEvent(Event& event) {
  Application::handleEvent(event);
  if (event.what != EvCommand) return;
  switch (event.message.command) {
    case CmdNew:
      openEditorWindow({}, true);
      break;
    case CmdOpen:
      openFileDialog("*.*");
      break;
    case CmdChangeDir:
      runDialog(new ChangeDirDialog(kChangeDirHistory), nullptr);
      break;
    case CmdAbout:
      showAboutBox();
      break;
    case CmdCalendar:
      insertWindow(new CalendarWindow(clock_));
      break;
    case CmdCalculator:
      insertWindow(new CalculatorDialog());
      break;
    case CmdShowClipboard:
      showClipboard();
      break;
    case CmdQuickHelp:
      showQuickHelp();
      break;
    default:
      return;
  }
  clearEvent(event);
}

void EditorApp::showClipboard() {
  if (clipboardWindow == nullptr) return;
  clipboardWindow->select();
  clipboardWindow->show();
}

void EditorApp::onIdle() {
  Application::onIdle();
  if (timeDisplay != nullptr) timeDisplay->refresh();
  if (freeMemoryDisplay != nullptr) freeMemoryDisplay->refresh();
  // Hidden windows count: the clipboard's alone keeps both commands on.
  if (desktop != nullptr && desktop->hasTileable())
    enableCommands(kArrangement);
  else
    disableCommands(kArrangement);
}

Palette EditorApp::palette() const {
  return appPalettes[paletteIndex_];
}

View* EditorApp::buildMenuBar(const Rect& bounds) {
  return buildAppMenuBar(bounds);
}

View* EditorApp::buildStatusLine(const Rect& bounds) {
  return buildAppStatusLine(bounds);
}

void EditorApp::reportOutOfMemory() {
  messageBox("А pесypсы памяти - исчеpпаны :("_cp866, {}, MessageError | MessageOkButton);
}

void EditorApp::onTerminalLost(InputKind) {
  if (desktop == nullptr) return;
  const char* home = std::getenv("HOME");
  desktop->forEach([&](View* view) {
    auto* window = dynamic_cast<EditorWindow*>(view);
    if (window == nullptr || window->editor == nullptr) return;
    const FileEditorView& editor = *window->editor;
    if (!editor.modified) return;
    const std::string_view parts[] = {
        {editor.buffer, editor.cursorOffset},
        {editor.buffer + editor.cursorOffset + editor.gapLength,
         static_cast<std::size_t>(editor.textLength - editor.cursorOffset)},
    };
    if (auto written = writeRescueCopy(editor.fileName, parts, home != nullptr ? home : ""))
      rescued_.push_back(*written);
  });
}

}  // namespace quorlane
