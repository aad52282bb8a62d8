// The editor window's layout, its title rule and the clipboard's close.
#include "editor/editor_window.h"

#include <algorithm>

#include "editor/editor_commands.h"
#include "editor/position_indicator.h"
#include "framework/controls/scroll_bar.h"
#include "framework/windows/frame.h"
#include "system/cp866.h"

namespace quorlane {

namespace {

constexpr std::string_view kClipboardTitle = "Клипбоард"_cp866;
constexpr std::string_view kBanner = "Quorlane v1.5.1 Velmar (c) 1996 by the Quorlane team"_cp866;
constexpr std::string_view kNewFileTitle = "SysOp pедактиpyет новый файл:"_cp866;

// Columns of the bottom frame line: the indicator from 2 up to 16, the bar from 18 to W-2.
constexpr int kIndicatorLeft = 2;
constexpr int kIndicatorRight = 16;
constexpr int kBarLeft = 18;

// Inserts `view` hidden: the editor shows it once it becomes active.
template <class V>
V* insertHidden(Group& group, V* view) {
  view->hide();
  group.insert(view);
  return view;
}

}  // namespace

// The bars and the indicator are made before the editor because its constructor takes pointers to
// them.
EditorWindow::EditorWindow(const Rect& bounds, std::string_view name, int windowNumber,
                           BufferAllocator& allocator)
    : Window(bounds, "", windowNumber) {
  options |= OptionTileable;
  const int w = size.x;
  const int h = size.y;
  auto* hBar = insertHidden(*this, new ScrollBar(Rect(kBarLeft, h - 1, w - 2, h)));
  auto* vBar = insertHidden(*this, new ScrollBar(Rect(w - 1, 1, w, h - 1)));
  auto* position =
      insertHidden(*this, new PositionIndicator(Rect(kIndicatorLeft, h - 1, kIndicatorRight, h)));
  // One cell comes off each side, so a 23 by 6 window holds a 21 by 4 editor and the bars stay
  // outside it, on the frame lines.
  Rect interior = getExtent();
  interior.grow(-1, -1);
  editor = new FileEditorView(interior, hBar, vBar, position, name, allocator);
  insert(editor);
}

// The broadcast is looked at after the base class has had the event, so one cleared there is left
// alone.
void EditorWindow::handleEvent(Event& event) {
  Window::handleEvent(event);
  if (event.what == EvBroadcast && event.message.command == CmdUpdateTitle) {
    if (frame != nullptr) frame->drawView();
    clearEvent(event);
  }
}

void EditorWindow::sizeLimits(Point& min, Point& max) const {
  Window::sizeLimits(min, max);
  // The larger limit wins, so this never loosens the base class's own. At width 23 the horizontal
  // bar runs from 18 up to 21, which leaves it three columns.
  min.x = std::max(min.x, kMinEditorWindowSize.x);
  min.y = std::max(min.y, kMinEditorWindowSize.y);
}

// Hiding keeps the window and its editor alive, and with them the clipboard's text. A window with
// no editor closes normally.
void EditorWindow::close() {
  if (editor != nullptr && editor->isClipboard())
    hide();
  else
    Window::close();
}

// The clipboard is tested before the file name, so it never gets the new-file text when its name
// is empty. The length limit is not used: the title is returned whole.
std::string EditorWindow::windowTitle(int) const {
  if (editor == nullptr) return {};
  if (editor->isClipboard()) return std::string(kClipboardTitle);
  if (!editor->fileName.empty()) return std::string(kBanner);
  return std::string(kNewFileTitle);
}

}  // namespace quorlane
