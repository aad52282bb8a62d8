// The editor's input: keys through its key maps (with the Ctrl-Q and Ctrl-K prefixes), typed
// characters and pastes, mouse presses and drags, the wheel, the editor commands, and the
// window's scroll bars. Every change an event makes is drawn once, when the event is done.
#include <algorithm>
#include <cassert>
#include <string>

#include "editor/editor_command_table.h"
#include "editor/editor_dialog_hook.h"
#include "editor/editor_globals.h"
#include "editor/editor_view.h"
#include "editor/key_maps.h"
#include "framework/controls/scroll_bar.h"
#include "framework/core/commands.h"
#include "terminal/input_event.h"

namespace quorlane {

namespace {

// The keypad block, whose keys may carry a digit or a sign with Shift held.
constexpr std::uint8_t kKeypadFirstScan = 0x47;  // Home
constexpr std::uint8_t kKeypadLastScan = 0x51;   // PgDn

// Marks the event handled by `view`, as the framework's messages expect.
void handledBy(View* view, Event& event) {
  event.clear();
  event.message.info = view;
}

// The modifiers held with a key or a mouse action; none for anything else.
std::uint8_t modifiersOf(const Event& event) {
  if (event.what == EvKeyDown) return event.keyDown.modifiers;
  if (event.what & EvMouse) return event.mouse.modifiers;
  return 0;
}

}  // namespace

void EditorView::translateKey(Event& event) {
  if (event.what != EvKeyDown) return;
  KeyEvent& key = event.keyDown;
  // With the character cleared, Shift with a keypad key matches the navigation entry (and so
  // extends the selection) whatever Num Lock makes the key report.
  const std::uint8_t scan = key.scanCode();
  if ((key.modifiers & kModAnyShift) && scan >= kKeypadFirstScan && scan <= kKeypadLastScan)
    key.keyCode &= 0xFF00;
  std::uint16_t code = key.keyCode;
  if (prefixKeyState != kNoPrefix) {
    // After a prefix, Ctrl-B, b and B are all the second key B.
    auto ch = static_cast<std::uint8_t>(code & 0xFF);
    if (ch >= 1 && ch <= 26) ch = static_cast<std::uint8_t>(ch + 64);
    if (ch >= 'a' && ch <= 'z') ch = static_cast<std::uint8_t>(ch - 32);
    code = static_cast<std::uint16_t>((code & 0xFF00) | ch);
  }
  assert(prefixKeyState < keyMaps.size());
  const std::uint16_t command = lookupKey(keyMaps[prefixKeyState], code);
  // Whether it matched or not, the prefix is used up: an unknown second key is handled as if
  // no prefix had come before it.
  prefixKeyState = kNoPrefix;
  if (command == 0) return;
  if ((command & 0xFF00) == kPrefixCommand) {
    prefixKeyState = command & 0xFF;
    handledBy(this, event);
    return;
  }
  event.what = EvCommand;
  event.message = {command, nullptr};
}

void EditorView::handleEvent(Event& event) {
  // A press on an editor that is not yet its owner's current view only selects it.
  View::handleEvent(event);
  const std::uint8_t modifiers = modifiersOf(event);
  translateKey(event);
  // Taken before anything moves: a cursor that was out of sight is brought to the middle.
  const bool center = !isCursorVisible();
  const std::uint8_t selectMode = selecting || (modifiers & kModAnyShift) ? SelectExtend : 0;
  switch (event.what) {
    case EvMouseDown:
      trackMouse(event, selectMode);
      break;
    case EvMouseWheel:
      scrollByWheel(event);
      break;
    case EvKeyDown:
      typeCharacter(event, center);
      break;
    case EvCommand:
      performCommand(event, selectMode, center);
      break;
    case EvBroadcast:
      followScrollBar(event);
      break;
    default:
      event.clear();
      break;
  }
}

void EditorView::trackMouse(Event& event, std::uint8_t selectMode) {
  if (event.mouse.doubleClick) selectMode |= SelectLines;
  // The drag is followed here until the button goes up; each step is drawn at once.
  do {
    beginUpdate();
    if (event.what == EvMouseAuto) {
      // A button held outside the view scrolls it a column or a line per repeat.
      const Point mouse = makeLocal(event.mouse.where);
      Point target = scrollPos;
      if (mouse.x < 0) --target.x;
      if (mouse.x >= size.x) ++target.x;
      if (mouse.y < 0) --target.y;
      if (mouse.y >= size.y) ++target.y;
      scrollTo(target.x, target.y);
    }
    setCursor(mouseToOffset(event.mouse.where), selectMode);
    // Every later step extends the selection from where the press put the anchor.
    selectMode |= SelectExtend;
    endUpdate();
  } while (mouseEvent(event, EvMouseMove | EvMouseAuto));
  handledBy(this, event);
}

void EditorView::scrollByWheel(Event& event) {
  beginUpdate();
  scrollTo(scrollPos.x, scrollPos.y + kWheelLines * event.mouse.wheel);
  endUpdate();
  handledBy(this, event);
}

void EditorView::typeCharacter(Event& event, bool center) {
  const KeyEvent& key = event.keyDown;
  if (key.keyCode == 0) {
    // A paste; one whose every character was dropped on the way brings nothing.
    if (!key.text.empty()) insertPaste(key.text, center);
    handledBy(this, event);
    return;
  }
  // Control characters other than the tab, and keys without a character (function keys,
  // Alt-letters), are for the window and the application.
  const std::uint8_t ch = key.charCode();
  if (ch != kTab && ch < ' ') return;
  beginUpdate();
  // Overwriting selects the character under the cursor, so that the typed one replaces it;
  // at the end of a line there is none (never a line break), and the character is inserted.
  const std::uint16_t cursorAt = storage_.cursorOffset();
  if (overwriteMode && !hasSelection() && storage_.lineEndOf(cursorAt) != cursorAt)
    selectionEnd = storage_.nextCharOffset(cursorAt);
  const char byte = static_cast<char>(ch);
  insertText(&byte, 1, false);
  keepCursorVisible(center);
  endUpdate();
  handledBy(this, event);
}

void EditorView::insertPaste(std::string_view text, bool center) {
  // The terminal gives each line break as a CR; the text holds it as CR LF. Typed as one
  // insertion, the paste is one edit with no indentation added, and undo takes it back whole.
  const auto breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r'));
  const std::size_t length = text.size() + breaks;
  beginUpdate();
  if (length > kMaxEditorContent) {
    editorGlobals().EditorDialogHook(DlgOutOfMemory, nullptr);
  } else {
    std::string expanded;
    if (breaks != 0) {
      expanded.reserve(length);
      for (const char ch : text) {
        expanded += ch;
        if (ch == '\r') expanded += static_cast<char>(kLF);
      }
      text = expanded;
    }
    // A refused insertion (it has said so) leaves the selection as it was, too.
    const std::uint16_t start = selectionStart;
    const std::uint16_t end = selectionEnd;
    if (!insertText(text.data(), static_cast<std::uint16_t>(length), false)) {
      selectionStart = start;
      selectionEnd = end;
    }
    keepCursorVisible(center);
  }
  endUpdate();
}

void EditorView::performCommand(Event& event, std::uint8_t selectMode, bool center) {
  const std::uint16_t command = event.message.command;
  if (const EditorAction action = findEditorAction(directEditorCommands, command)) {
    action(*this, selectMode);
    handledBy(this, event);
    return;
  }
  const EditorAction action = findEditorAction(lockedEditorCommands, command);
  if (action == nullptr) return;
  beginUpdate();
  action(*this, selectMode);
  keepCursorVisible(center);
  endUpdate();
  handledBy(this, event);
}

void EditorView::followScrollBar(Event& event) {
  if (event.message.command != CmdScrollBarChanged || event.message.info == nullptr) return;
  if (event.message.info == hScrollBar) {
    if (hScrollBar->value != scrollPos.x) {
      scrollPos.x = hScrollBar->value;
      requestUpdate(RedrawView);
    }
  } else if (event.message.info == vScrollBar) {
    if (vScrollBar->value != scrollPos.y) {
      scrollPos.y = vScrollBar->value;
      requestUpdate(RedrawView);
    }
  } else {
    return;
  }
  handledBy(this, event);
}

}  // namespace quorlane
