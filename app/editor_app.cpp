#include "app/editor_app.h"

#include <memory>
#include <optional>

#include "app/app_commands.h"
#include "app/app_menus.h"
#include "app/app_palettes.h"
#include "app/editor_dialogs.h"
#include "app/info_boxes.h"
#include "app/program_stream_types.h"
#include "app/rescue_copy.h"
#include "editor/editor_commands.h"
#include "editor/editor_globals.h"
#include "editor/editor_window.h"
#include "framework/core/commands.h"
#include "framework/dialogs/change_dir_dialog.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/message_box.h"
#include "framework/dialogs/run_dialog.h"
#include "framework/menus/menu_bar.h"
#include "framework/menus/status_line.h"
#include "framework/windows/desktop.h"
#include "system/cp866.h"
#include "system/file_service.h"
#include "system/path.h"
#include "system/wildcard.h"
#include "tools/calculator_dialog.h"
#include "tools/calendar_window.h"
#include "tools/free_memory_display.h"
#include "tools/time_display.h"

namespace quorlane {

namespace {

// The object heap of views, windows, dialogs, menus and their strings: 48 KiB, so that the rest
// of the memory is left to the texts.
constexpr std::size_t kHeapParagraphs = 3072;
constexpr std::uint8_t kOpenHistory = 100;
constexpr std::uint8_t kChangeDirHistory = 101;

// The editing commands, disabled until an editor becomes active.
const CommandSet kStartUpDisabled{CmdCut,  CmdCopy,   CmdPaste, CmdUndo,    CmdClear,
                                  CmdSave, CmdSaveAs, CmdFind,  CmdReplace, CmdSearchAgain};
const CommandSet kArrangement{CmdTile, CmdCascade};

}  // namespace

EditorApp::EditorApp(Terminal& terminal, std::span<const std::string> arguments, const Clock& clock)
    : Application(terminal, kHeapParagraphs),
      paletteIndex_(static_cast<std::size_t>(paletteIndex(terminal.paletteKind()))),
      clock_(clock) {
  // Existing files are opened read-only for loading, so read-only files load too.
  setFileOpenMode(FileOpenMode::ReadOnly);
  buildViews();
  registerProgramStreamTypes(clock_);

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
  ProgramState::current().part<DialogPlace>().desktop = desktop;
  EditorGlobals& editors = editorGlobals();
  editors.EditorDialogHook = showEditorDialog;
  clipboardWindow = openEditorWindow({}, false);
  if (clipboardWindow != nullptr) {
    editors.clipboardEditor = clipboardWindow->editor;
    clipboardWindow->editor->undoEnabled = false;
  }
  openArguments(arguments);
}

EditorApp::~EditorApp() {
  // Nothing is shown any more once the desktop goes.
  ProgramState::current().part<DialogPlace>().desktop = nullptr;
}

void EditorApp::openArguments(std::span<const std::string> arguments) {
  for (const std::string& argument : arguments) {
    const int refusedBefore = memoryRefusals_;
    const std::string name = withAnyFilePattern(argument);
    if (hasWildcard(name)) {
      openFileDialog(name);
    } else {
      openEditorWindow(expandPath(name).value_or(name), true);
    }
    if (memoryRefusals_ != refusedBefore) break;
  }
}

EditorWindow* EditorApp::openEditorWindow(std::string_view fileName, bool visible) {
  if (desktop == nullptr) return nullptr;
  std::unique_ptr<EditorWindow> window =
      validView(std::unique_ptr<EditorWindow>(new EditorWindow(desktop->getExtent(), fileName, 0)));
  if (window == nullptr) return nullptr;
  if (!visible) window->hide();
  desktop->insert(window.get());
  return window.release();
}

void EditorApp::openFileDialog(std::string_view wildcard) {
  // The record takes the chosen full name back; a wildcard in it leaves the dialog's own.
  std::string name = "*.*";
  if (desktop == nullptr) return;
  const std::uint16_t answer =
      runDialog(*desktop,
                std::make_unique<FileDialog>(wildcard, "Откpыть Файл"_cp866, "~N~ame"_cp866,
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
      if (desktop != nullptr)
        runDialog(*desktop, std::make_unique<ChangeDirDialog>(kChangeDirHistory), nullptr);
      break;
    case CmdAbout:
      if (desktop != nullptr) showAboutBox(*desktop);
      break;
    case CmdCalendar:
      insertWindow(std::unique_ptr<CalendarWindow>(new CalendarWindow(clock_)));
      break;
    case CmdCalculator:
      insertWindow(std::unique_ptr<CalculatorDialog>(new CalculatorDialog()));
      break;
    case CmdShowClipboard:
      showClipboard();
      break;
    case CmdQuickHelp:
      if (desktop != nullptr) showQuickHelp(*desktop);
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

int EditorApp::idleWaitMs() const {
  // A little past the turn of the second, so that the clock reads the new one.
  constexpr int kPastTheSecondMs = 5;
  const std::optional<LocalDateTime> now = clock_.now();
  if (!now) return kIdleWaitMs;
  return (100 - now->time.hundredths) * 10 + kPastTheSecondMs;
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
  ++memoryRefusals_;
  if (desktop == nullptr) return;
  messageBox(*desktop, "А pесypсы памяти - исчеpпаны :("_cp866, {}, MessageError | MessageOkButton);
}

void EditorApp::onTerminalLost(InputKind) {
  if (desktop == nullptr) return;
  const std::vector<std::string> places = rescuePlaces();
  desktop->forEach([&](View* view) {
    auto* window = dynamic_cast<EditorWindow*>(view);
    if (window == nullptr || window->editor == nullptr) return;
    const FileEditorView& editor = *window->editor;
    if (!editor.modified) return;
    const TextStorage& text = editor.storage();
    const auto parts = text.runs(0, text.textLength());
    const std::string fileName(editor.fileName);
    rescued_.push_back(Rescue{fileName, writeRescueCopy(fileName, parts, places)});
  });
}

}  // namespace quorlane
