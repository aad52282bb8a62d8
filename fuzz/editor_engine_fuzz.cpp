// Fuzzes the editor engine in its windows on the headless terminal: two file editors and the
// clipboard's editor, with their storage in the program's block allocator. The input is a
// program of user actions, one record each: typing (CP866 bytes through the program's own input
// decoder, control bytes and key sequences included), keys, commands, mouse presses, drags,
// double clicks and held buttons, the wheel, pastes up to and over the 65520-byte limit, find
// and replace with scripted answers, window switches, moves and resizes, terminal resizes, a
// tightened block allocator, and the two byte rewrites the program makes on its own.
//
// After every action, in every editor: the buffer's invariants (the editor tests' check; a
// refused insertion may leave the cursor off its collapsed selection, as it must), the storage
// block at least as large as the editor believes, the scroll position within its extent, the
// redraw lock released, the bars and the position indicator following the editor, no undo data
// and no modified mark in the clipboard. On the screen, the active editor's rows show its text
// and the terminal's cursor stands at its cursor. Some actions check what they must do: a copy
// puts the selection into the clipboard; undo brings back the bytes it saved in place of those
// typed since, selected, and a second undo changes nothing; the Cyrillic repairs keep the
// length and the line breaks; the replace question is placed by a row of the editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_commands.h"
#include "editor/editor_dialog_hook.h"
#include "editor/editor_globals.h"
#include "editor/editor_window.h"
#include "editor/key_maps.h"
#include "editor/position_indicator.h"
#include "editor/search_records.h"
#include "framework/controls/scroll_bar.h"
#include "framework/core/commands.h"
#include "fuzz/fuzz_check.h"
#include "system/cp866.h"
#include "terminal/input_decoder.h"
#include "terminal/key_codes.h"
#include "tests/editor/editor_fixture.h"
#include "tests/framework/framework_fixture.h"

namespace quorlane::fuzzing {
namespace {

constexpr int kScreenWidth = 80;
constexpr int kScreenHeight = 25;
constexpr int kMostQuestions = 32;            // replace questions answered per action; then Cancel
constexpr std::uint64_t kTypingGapMs = 1000;  // between typed bursts: a lone Esc is the key

// The fuzzer's bytes, read from the front; past the end every byte reads as 0.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  std::size_t position() const { return at_; }
  // The bytes from `from` to where reading has come, in hexadecimal.
  std::string hexFrom(std::size_t from) const {
    std::string hex;
    char digits[4];
    for (std::size_t i = from; i < std::min(at_, size_); ++i) {
      static_cast<void>(std::snprintf(digits, sizeof digits, "%02X ", data_[i]));
      hex += digits;
    }
    return hex;
  }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t word() {
    const std::uint8_t low = byte();
    return static_cast<std::uint16_t>(low | byte() << 8);
  }
  std::string bytes(std::size_t count) {
    count = std::min(count, size_ - std::min(at_, size_));
    std::string text(reinterpret_cast<const char*>(data_ + at_), count);
    at_ += count;
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Keys that typing through the decoder cannot give, or gives only from long sequences. The
// keypad's 7, 8, 2, 4 and 6 carry their digits (Num Lock on): with Shift they still move.
// clang-format off
constexpr std::array<std::uint16_t, 40> kKeys = {{
    kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyHome, kKeyEnd, kKeyPgUp, kKeyPgDn,
    kKeyCtrlLeft, kKeyCtrlRight, kKeyCtrlPgUp, kKeyCtrlPgDn, kKeyCtrlHome, kKeyCtrlEnd,
    kKeyIns, kKeyDel, kKeyCtrlIns, kKeyShiftIns, kKeyCtrlDel, kKeyShiftDel,
    kKeyAltBackspace, kKeyBackspace, kKeyCtrlBackspace, kKeyEnter, kKeyCtrlEnter,
    kKeyTab, kKeyShiftTab, kKeyEsc, kKeyKeypadCentre, 0x4737, 0x4838, 0x5032, 0x4B34, 0x4D36,
    keyF(5), keyF(6), keyAltF(1), keyAltF(2), keyAltF(3), keyAltDigit('2'),
}};

// Commands as the menus and the status line give them; copy, undo and paste twice as often.
constexpr std::array<std::uint16_t, 46> kCommands = {{
    CmdCut, CmdCopy, CmdPaste, CmdUndo, CmdClear, CmdCopy, CmdUndo, CmdPaste,
    CmdFind, CmdReplace, CmdSearchAgain,
    CmdCursorLeft, CmdCursorRight, CmdPrevWord, CmdNextWord, CmdGoLineStart, CmdGoLineEnd,
    CmdCursorUp, CmdCursorDown, CmdScreenUp, CmdScreenDown, CmdGoTextStart, CmdGoTextEnd,
    CmdBreakLine, CmdDeleteBack, CmdDeleteForward, CmdDeleteWord, CmdDeleteToLineStart,
    CmdDeleteToLineEnd, CmdDeleteLine, CmdToggleOverwrite, CmdStartSelection,
    CmdClearSelection, CmdToggleAutoIndent, CmdUpdateTitle,
    CmdConvertFromWin, CmdConvertFromKoi8, CmdFixKeyboardLayout,
    CmdSave, CmdSaveAs, CmdZoom, CmdNextWindow, CmdPrevWindow, CmdClose, CmdTile, CmdCascade,
}};
// clang-format on

// What the dialogs answer, set by the action that makes them ask.
struct DialogScript {
  std::string findText;                // what the find and replace dialogs give as the text
  std::string replaceText;             // and the replace dialog as the new text
  std::uint16_t options = 0;           // the option bits they give
  bool dialogCancelled = false;        // they are cancelled instead
  std::uint16_t answers = 0;           // two bits a replace question: yes, no, cancel, yes
  int questionsLeft = kMostQuestions;  // replace questions still answered from `answers`
  std::uint16_t saveAnswer = CmdNo;    // the answer to "save the changed text?"
  int outOfMemory = 0;                 // how often the lack of memory was reported
};

// What an editor's invariants are read from: its fields, and its storage bytes by their hash.
struct Fingerprint {
  std::array<int, 17> fields{};
  const char* buffer = nullptr;
  std::size_t bytes = 0;

  friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
};

Fingerprint fingerprintOf(const EditorView& e) {
  Fingerprint f;
  f.fields = {e.storage().bufferSize(),
              e.storage().textLength(),
              e.storage().gapLength(),
              e.selectionStart,
              e.selectionEnd,
              e.storage().cursorOffset(),
              e.cursorPos.x,
              e.cursorPos.y,
              e.scrollPos.x,
              e.scrollPos.y,
              e.textExtent.x,
              e.textExtent.y,
              e.topLine,
              e.topOffset,
              e.storage().undoDeleted(),
              e.storage().undoInserted(),
              e.modified};
  f.buffer = e.storage().block();
  f.bytes = std::hash<std::string_view>{}(
      std::string_view(e.storage().block(), e.storage().bufferSize()));
  return f;
}

class Session {
 public:
  Session() {
    gSession = this;
    globals_.EditorDialogHook = scriptedDialog;
    typing_.setMetaSendsEscape(true);
    clipboard_ = open(Rect(5, 4, 50, 14));
    if (clipboard_ != nullptr) {
      globals_.clipboardEditor = clipboard_->editor;
      clipboard_->editor->undoEnabled = false;
      clipboard_->hide();
    }
    open(Rect(0, 0, 60, 20));
    open(Rect(12, 3, 80, 23));
    refresh();
  }
  ~Session() { gSession = nullptr; }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs the program. With QUORLANE_FUZZ_TRACE set, each action and the active editor after it
  // are written to the standard error, to follow an input that fails.
  void run(Reader& in) {
    const bool trace = std::getenv("QUORLANE_FUZZ_TRACE") != nullptr;
    while (!in.done()) {
      const std::size_t start = in.position();
      const int refusals = script_.outOfMemory;
      act(in);
      refresh();
      if (trace) describeStep(in.hexFrom(start));
      checkEditors(script_.outOfMemory != refusals);
      checkScreen();
    }
  }

 private:
  // The dialog hook: answers as the script says.
  static std::uint16_t scriptedDialog(std::uint16_t kind, void* info);

  EditorWindow* open(const Rect& bounds) {
    return harness_.app.insertWindow(std::make_unique<EditorWindow>(bounds, "", 0, allocator_));
  }

  // The editor windows on the desktop now; a closed one is replaced by a new one.
  void refresh() {
    windows_.clear();
    harness_.app.desktop->forEach([this](View* view) {
      if (auto* window = dynamic_cast<EditorWindow*>(view); window != nullptr)
        windows_.push_back(window);
    });
    check(clipboard_ == nullptr ||
              std::find(windows_.begin(), windows_.end(), clipboard_) != windows_.end(),
          [] { return std::string("the clipboard's window is gone"); });
    // What is known of an editor goes with its window, before a new one may take its place.
    auto gone = [this](const EditorView* editor) {
      return std::none_of(windows_.begin(), windows_.end(),
                          [editor](const EditorWindow* w) { return w->editor == editor; });
    };
    std::erase_if(checked_, [&](const auto& entry) { return gone(entry.first); });
    std::erase_if(textHashes_, [&](const auto& entry) { return gone(entry.first); });
    std::erase_if(afterRefusal_, gone);
    if (windows_.size() < 3) {
      if (EditorWindow* window = open(Rect(2, 2, 70, 22)); window != nullptr)
        windows_.push_back(window);
    }
  }

  // The editor of the active window, or none.
  FileEditorView* focused() const {
    auto* window = dynamic_cast<EditorWindow*>(harness_.app.desktop->current);
    return window != nullptr && window->getState(StateVisible) ? window->editor : nullptr;
  }

  // Where a replace question may be placed: over the active editor's cells on the screen.
  Rect questionArea() const {
    const FileEditorView* editor = focused();
    if (editor == nullptr) return {};
    const Point origin = editor->makeGlobal({0, 0});
    return Rect(origin.x, origin.y, origin.x + editor->size.x, origin.y + editor->size.y);
  }

  void act(Reader& in) {
    script_.questionsLeft = kMostQuestions;
    rewritten_ = false;
    switch (in.byte() % 16) {
      case 0:
      case 1:
      case 2:
        type(in.bytes(in.byte() % 32 + 1));
        break;
      case 3:
      case 4: {
        const std::uint16_t key = kKeys[in.byte() % kKeys.size()];
        press(key, in.byte());
        break;
      }
      case 5:
        command(kCommands[in.byte() % kCommands.size()]);
        break;
      case 6:
        mouse(in);
        break;
      case 7: {
        const int x = in.byte() % kScreenWidth;
        const int y = in.byte() % kScreenHeight;
        harness_.terminal.pushWheel(x, y, in.byte() & 1 ? 1 : -1, in.byte() & kModAnyShift);
        harness_.drain();
        break;
      }
      case 8:
        paste(in.bytes(in.byte()));
        break;
      case 9: {
        // A pattern repeated to a length of up to 70000 bytes: the limit and past it.
        const std::string pattern = in.bytes(in.byte() % 16 + 1);
        const std::size_t length = in.word() + (in.byte() & 1 ? 4464u : 0u);
        std::string text;
        while (!pattern.empty() && text.size() < length) text += pattern;
        text.resize(std::min(text.size(), length));
        paste(text);
        break;
      }
      case 10:
        scriptSearch(in);
        break;
      case 11:
        selectWindow(in.byte());
        break;
      case 12:
        placeWindow(in);
        break;
      case 13: {
        // Fewer blocks: what is there stays, growing it may be refused.
        const std::uint8_t room = in.byte();
        allocator_.setCapacityLimit(room >= 200 ? BufferAllocator::kUnlimited
                                                : allocator_.usedBytes() + (room % 8) * 4096u);
        break;
      }
      case 14:
        harness_.terminal.pushResize(20 + in.byte() % 140, 6 + in.byte() % 55);
        harness_.drain();
        break;
      default:
        if (FileEditorView* editor = focused(); editor != nullptr) {
          rewritten_ = true;
          if (in.byte() & 1)
            editor->applyLookalikeSubstitution();  // and the screen shows it, as a save does
          else
            editor->convertToCp866();
          editor->requestUpdate(RedrawView);
          harness_.app.flushScreen();
        }
        break;
    }
  }

  void describeStep(const std::string& record) const {
    static constexpr std::array<const char*, 16> kActions = {
        "type",         "type",   "type",          "key",        "key",    "command",
        "mouse",        "wheel",  "paste",         "long paste", "search", "select window",
        "place window", "memory", "terminal size", "rewrite"};
    std::string line =
        std::string(
            kActions[static_cast<std::uint8_t>(std::stoi(record.substr(0, 2), nullptr, 16)) % 16]) +
        " " + record;
    if (const FileEditorView* e = focused(); e != nullptr) {
      // The text around the cursor.
      const std::string whole = testing::textOf(*e);
      const std::size_t from =
          e->storage().cursorOffset() > 40 ? e->storage().cursorOffset() - 40u : 0u;
      const std::string text = whole.substr(std::min(from, whole.size()), 80);
      std::string shown;
      for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        char escaped[8];
        static_cast<void>(
            std::snprintf(escaped, sizeof escaped, b < 0x20 || b >= 0x7F ? "\\x%02X" : "%c", b));
        shown += escaped;
      }
      char fields[160];
      static_cast<void>(std::snprintf(
          fields, sizeof fields,
          "\n  %s%u bytes, selection %u..%u, cursor %u at %d:%d, undo %u/%u, top %d at "
          "%u, from %zu: ",
          e->isClipboard() ? "clipboard, " : "", e->storage().textLength(), e->selectionStart,
          e->selectionEnd, e->storage().cursorOffset(), e->cursorPos.y, e->cursorPos.x,
          e->storage().undoInserted(), e->storage().undoDeleted(), e->topLine, e->topOffset, from));
      line += fields + shown;
    }
    static_cast<void>(std::fprintf(stderr, "%s\n", line.c_str()));
  }

  // CP866 bytes as a terminal sends what they show, through the program's decoder.
  void type(std::string_view cp866) {
    std::vector<InputEvent> events;
    typing_.feed(cp866ToUtf8(cp866), typingClock_, events);
    typingClock_ += kTypingGapMs;
    typing_.expire(typingClock_, events);
    for (InputEvent& event : events) harness_.terminal.pushEvent(std::move(event));
    harness_.drain();
  }

  void press(std::uint16_t key, std::uint8_t modifierBits) {
    const auto modifiers =
        static_cast<std::uint8_t>(modifierBits & (kModShift | kModCtrl | kModAlt));
    harness_.terminal.pushKey(key, modifiers);
    harness_.drain();
  }

  // A paste as the decoder delivers one: CP866 with CR for every line break.
  void paste(std::string text) {
    std::replace(text.begin(), text.end(), '\n', '\r');
    if (text.empty()) return;
    harness_.terminal.pushPaste(std::move(text));
    harness_.drain();
  }

  void command(std::uint16_t cmd) {
    FileEditorView* editor = focused();
    const bool repair =
        cmd == CmdConvertFromWin || cmd == CmdConvertFromKoi8 || cmd == CmdFixKeyboardLayout;
    rewritten_ = rewritten_ || repair;
    const bool copy = cmd == CmdCopy && editor != nullptr && !editor->isClipboard() &&
                      globals_.clipboardEditor != nullptr && editor->hasSelection();
    const std::string selected = copy ? testing::selectionOf(*editor) : "";
    const std::string before =
        (repair || cmd == CmdUndo) && editor != nullptr ? testing::textOf(*editor) : "";
    // Undo puts the bytes it saved in place of those typed in the step, and selects them.
    std::string undone;
    std::size_t undoneFrom = 0;
    if (cmd == CmdUndo && editor != nullptr) {
      undoneFrom = editor->storage().cursorOffset() - std::size_t{editor->storage().undoInserted()};
      undone = before.substr(0, undoneFrom) + testing::savedOf(*editor) +
               before.substr(editor->storage().cursorOffset());
    }
    const std::size_t undoneTo =
        undoneFrom + (editor != nullptr ? editor->storage().undoDeleted() : 0u);
    const bool undoable = editor != nullptr && (editor->storage().undoDeleted() != 0 ||
                                                editor->storage().undoInserted() != 0);
    const int outOfMemory = script_.outOfMemory;
    harness_.command(cmd);
    if (editor == nullptr || std::find_if(windows_.begin(), windows_.end(), [&](EditorWindow* w) {
                               return harness_.app.desktop->indexOf(w) >= 0 && w->editor == editor;
                             }) == windows_.end())
      return;  // its window was closed
    if (copy && script_.outOfMemory == outOfMemory) {
      check(testing::selectionOf(*globals_.clipboardEditor) == selected,
            [] { return std::string("a copy did not put the selection into the clipboard"); });
    }
    if (cmd == CmdUndo) {
      const std::string after = testing::textOf(*editor);
      if (undoable) {
        check(after == undone && editor->selectionStart == undoneFrom &&
                  editor->selectionEnd == undoneTo && editor->storage().cursorOffset() == undoneTo,
              [] { return std::string("undo did not bring back the saved bytes, selected"); });
      }
      harness_.command(CmdUndo);
      check(testing::textOf(*editor) == after,
            [] { return std::string("a second undo changed the text"); });
    }
    if (repair) {
      const std::string after = testing::textOf(*editor);
      check(after.size() == before.size() && std::count(after.begin(), after.end(), '\r') ==
                                                 std::count(before.begin(), before.end(), '\r'),
            [] { return std::string("a repair changed the length or the line breaks"); });
    }
  }

  // A press (a double click now and then), moves, and the release at once or after a while,
  // so that a button held outside the editor scrolls it.
  void mouse(Reader& in) {
    const std::uint8_t shape = in.byte();
    const int x = in.byte() % kScreenWidth;
    const int y = in.byte() % kScreenHeight;
    const std::uint8_t buttons = shape & 0x80 ? kButtonRight : kButtonLeft;
    const auto modifiers = static_cast<std::uint8_t>(shape & (kModShift | kModCtrl));
    auto& terminal = harness_.terminal;
    if (shape & 0x40) {
      terminal.pushMouse(InputKind::MousePress, x, y, buttons, modifiers);
      terminal.pushMouse(InputKind::MouseRelease, x, y, 0, modifiers);
    }
    terminal.pushMouse(InputKind::MousePress, x, y, buttons, modifiers);
    int lastX = x, lastY = y;
    for (int moves = shape >> 3 & 3; moves > 0; --moves) {
      lastX = in.byte() % kScreenWidth;
      lastY = in.byte() % kScreenHeight;
      terminal.pushMouse(InputKind::MouseMove, lastX, lastY, buttons, modifiers);
    }
    const std::uint64_t heldMs = (shape & 0x20) ? (in.byte() % 64) * 50u : 0u;
    harness_.app.schedule(terminal.nowMs() + heldMs, testing::TestApplication::mouse(
                                                         InputKind::MouseRelease, lastX, lastY, 0));
    harness_.drain();
  }

  void scriptSearch(Reader& in) {
    const std::uint8_t shape = in.byte();
    script_.options = in.byte();
    script_.dialogCancelled = (shape & 0x0F) == 0;
    script_.answers = in.word();
    FileEditorView* editor = focused();
    if ((shape & 0x10) && editor != nullptr && editor->storage().textLength() > 0) {
      // A piece of the text itself, so that the search finds something.
      const std::string text = testing::textOf(*editor);
      const std::size_t from = in.word() % text.size();
      script_.findText = text.substr(from, in.byte() % 81);
    } else {
      script_.findText = in.bytes(in.byte() % 81);
    }
    script_.replaceText = in.bytes(in.byte() % 81);
    script_.saveAnswer = (shape & 0x60) == 0x60 ? CmdYes : (shape & 0x20) ? CmdCancel : CmdNo;
    command(shape & 0x80 ? CmdReplace : (shape & 0x40) ? CmdSearchAgain : CmdFind);
  }

  void selectWindow(std::uint8_t which) {
    if (windows_.empty()) return;
    EditorWindow* window = windows_[which % windows_.size()];
    if (!window->getState(StateVisible)) window->show();
    window->select();
    harness_.drain();
  }

  void placeWindow(Reader& in) {
    FileEditorView* editor = focused();
    if (editor == nullptr) return;
    const int x = in.byte() % kScreenWidth - 10;
    const int y = in.byte() % kScreenHeight - 3;
    const int width = in.byte() % 100;
    const int height = in.byte() % 30;
    editor->owner->locate(Rect(x, y, x + width, y + height));
    harness_.drain();
  }

  // The active editor as the screen shows it, where no other window covers it: each row the
  // text's line at that place from the first visible column (tabs to the next multiple of 8,
  // a CR ending the line), and the terminal's cursor at the editor's cursor when that is in
  // sight.
  void checkScreen() {
    FileEditorView* const editor = focused();
    if (editor == nullptr) return;
    const FileEditorView& e = *editor;
    harness_.app.flushScreen();  // as the program does before it waits for input
    const Desktop& desktop = *harness_.app.desktop;
    for (const View* front : desktop.subviews()) {
      if (front == e.owner) break;
      if (front->getState(StateVisible)) return;  // something lies in front of the window
    }
    const Point deskOrigin = desktop.makeGlobal({0, 0});
    const Rect shownArea(deskOrigin.x, deskOrigin.y, deskOrigin.x + desktop.size.x,
                         deskOrigin.y + desktop.size.y);
    const Point origin = e.makeGlobal({0, 0});
    const ScreenBuffer& screen = harness_.terminal.shown();
    const std::string text = testing::textOf(e);
    // The start of the first visible line, and of each one after it.
    std::size_t lineStart = 0;
    auto nextLine = [&](std::size_t p) {
      const std::size_t cr = text.find('\r', p);
      if (cr == std::string::npos) return text.size() + 1;  // past the last line
      return cr + 1 < text.size() && text[cr + 1] == '\n' ? cr + 2 : cr + 1;
    };
    for (int line = 0; line < e.scrollPos.y && lineStart <= text.size(); ++line)
      lineStart = nextLine(lineStart);
    for (int row = 0; row < e.size.y; ++row, lineStart = nextLine(lineStart)) {
      std::string cells;  // the line from column 0 to the last visible one
      const std::size_t width = static_cast<std::size_t>(e.scrollPos.x + e.size.x);
      for (std::size_t p = lineStart; p < text.size() && text[p] != '\r' && cells.size() < width;
           ++p)
        cells.append(text[p] == '\t' ? 8 - cells.size() % 8 : 1, text[p] == '\t' ? ' ' : text[p]);
      cells.resize(width, ' ');
      for (int column = 0; column < e.size.x; ++column) {
        const Point at{origin.x + column, origin.y + row};
        if (!shownArea.contains(at)) continue;
        const char wanted = cells[static_cast<std::size_t>(e.scrollPos.x + column)];
        const auto shown = static_cast<char>(screen.at(at.x, at.y).ch);
        check(shown == wanted, [&] {
          return "the editor's row " + std::to_string(row) + " shows byte " +
                 std::to_string(static_cast<unsigned char>(shown)) + " at column " +
                 std::to_string(column) + " where its text has " +
                 std::to_string(static_cast<unsigned char>(wanted));
        });
      }
    }
    const Point cursor{origin.x + e.cursorPos.x - e.scrollPos.x,
                       origin.y + e.cursorPos.y - e.scrollPos.y};
    const Rect editorArea(origin.x, origin.y, origin.x + e.size.x, origin.y + e.size.y);
    if (editorArea.contains(cursor) && shownArea.contains(cursor)) {
      const CursorState& shown = harness_.terminal.shownCursor();
      check(shown.visible && shown.x == cursor.x && shown.y == cursor.y, [&] {
        return "the terminal's cursor is " +
               (shown.visible ? "at " + std::to_string(shown.x) + "," + std::to_string(shown.y)
                              : std::string("hidden")) +
               ", the editor's at " + std::to_string(cursor.x) + "," + std::to_string(cursor.y);
      });
    }
  }

  // `refused`: the action was refused for lack of room somewhere.
  void checkEditors(bool refused) {
    check(!::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed(),
          [] { return std::string("a check of the test fixtures failed (see above)"); });
    for (EditorWindow* window : windows_) {
      FileEditorView& e = *window->editor;
      const std::string which = e.isClipboard() ? "the clipboard: " : "an editor: ";
      check(e.storage().block() != nullptr &&
                allocator_.blockSize(e.storage().block()) >= e.storage().bufferSize() &&
                e.storage().bufferSize() <= kMaxEditorContent,
            [&] { return which + "the storage block and the buffer size disagree"; });
      // A refused insertion collapses the selection to its start and leaves the cursor where it
      // was, until the next edit or motion; the rest of the rules are checked with the
      // selection put back at the cursor for the look.
      const bool offSelection = e.storage().cursorOffset() != e.selectionStart &&
                                e.storage().cursorOffset() != e.selectionEnd;
      if (!offSelection)
        afterRefusal_.erase(&e);
      else if (refused && e.selectionStart == e.selectionEnd)
        afterRefusal_.insert(&e);
      const bool collapsed = offSelection && afterRefusal_.count(&e) != 0;
      const std::uint16_t collapsedAt = e.selectionStart;
      if (collapsed) e.selectionStart = e.selectionEnd = e.storage().cursorOffset();
      // The invariants are read from the fields and the text: an editor whose fields and
      // storage bytes are as they were when they last held needs no second look.
      const Fingerprint now = fingerprintOf(e);
      if (Fingerprint& last = checked_[&e]; !(last == now)) {
        if (const ::testing::AssertionResult held = testing::invariantsHold(e); !held)
          fail(which + held.message());
        last = now;
        // A changed text is a modified one, unless only the byte rewrites changed it (they
        // are not edits); the clipboard is never modified.
        const std::size_t text = std::hash<std::string>{}(testing::textOf(e));
        const auto [known, first] = textHashes_.try_emplace(&e, text);
        check(first || known->second == text || e.modified || e.isClipboard() || rewritten_,
              [&] { return which + "the text changed without the modified mark"; });
        known->second = text;
      }
      if (collapsed) e.selectionStart = e.selectionEnd = collapsedAt;
      const int maxX = std::max(0, e.textExtent.x - e.size.x);
      const int maxY = std::max(0, e.textExtent.y - e.size.y);
      check(e.textExtent.x == kEditorColumns && e.scrollPos.x >= 0 && e.scrollPos.x <= maxX &&
                e.scrollPos.y >= 0 && e.scrollPos.y <= maxY,
            [&] {
              return which + "scrolled to " + std::to_string(e.scrollPos.x) + "," +
                     std::to_string(e.scrollPos.y) + " of " + std::to_string(maxX) + "," +
                     std::to_string(maxY);
            });
      check(e.lockDepth == 0, [&] { return which + "the redraw lock is still held"; });
      check(e.prefixKeyState <= kCtrlKPrefix, [&] { return which + "an unknown key prefix"; });
      check(!e.isClipboard() ||
                (e.storage().undoDeleted() == 0 && e.storage().undoInserted() == 0 && !e.modified),
            [&] { return which + "undo data or the modified mark in the clipboard"; });
      // The window's bars and position indicator follow the editor.
      const ScrollBar& h = *e.hScrollBar;
      const ScrollBar& v = *e.vScrollBar;
      check(h.value == e.scrollPos.x && h.maxVal == maxX && v.value == e.scrollPos.y &&
                v.maxVal == maxY,
            [&] {
              return which + "the bars show " + std::to_string(h.value) + " of " +
                     std::to_string(h.maxVal) + " and " + std::to_string(v.value) + " of " +
                     std::to_string(v.maxVal);
            });
      check(e.indicator->position == e.cursorPos && e.indicator->modifiedMark == e.modified, [&] {
        return which + "the indicator shows " + std::to_string(e.indicator->position.y) + ":" +
               std::to_string(e.indicator->position.x);
      });
    }
  }

  testing::FrameworkHarness harness_{kScreenWidth, kScreenHeight};
  EditorGlobals& globals_ = editorGlobals();        // the harness's application state's
  BufferAllocator& allocator_ = bufferAllocator();  // where the editors' texts live
  DialogScript script_;
  InputDecoder typing_;
  std::uint64_t typingClock_ = 0;
  EditorWindow* clipboard_ = nullptr;
  std::vector<EditorWindow*> windows_;  // the editor windows on the desktop, the clipboard's too
  std::map<const EditorView*, Fingerprint> checked_;  // each editor as its invariants last held
  std::set<const EditorView*> afterRefusal_;          // editors whose selection a refusal collapsed
  std::map<const EditorView*, std::size_t> textHashes_;  // each editor's text, by its hash
  bool rewritten_ = false;  // the action was a byte rewrite (a repair or the save's)

  static inline Session* gSession = nullptr;  // the running one, which the hook answers for
};

std::uint16_t Session::scriptedDialog(std::uint16_t kind, void* info) {
  DialogScript& script = gSession->script_;
  switch (kind) {
    case DlgOutOfMemory:
      ++script.outOfMemory;
      return CmdOk;
    case DlgFind: {
      if (script.dialogCancelled) return CmdCancel;
      auto& record = *static_cast<FindRecord*>(info);
      record.text.assign(script.findText);
      record.options = script.options;
      return CmdOk;
    }
    case DlgReplace: {
      if (script.dialogCancelled) return CmdCancel;
      auto& record = *static_cast<ReplaceRecord*>(info);
      record.text.assign(script.findText);
      record.newText.assign(script.replaceText);
      record.options = script.options;
      return CmdOk;
    }
    case DlgConfirmReplace: {
      const std::uint32_t packed = *static_cast<const std::uint32_t*>(info);
      // The question is placed by the cursor's row, which is always in sight after the search
      // (its column may lie past the 256 columns an editor scrolls to).
      const int row = packedRow(packed);
      const Rect area = gSession->questionArea();
      check(row >= area.a.y && row < area.b.y, [&] {
        return "the replace question is placed for row " + std::to_string(row) +
               ", outside the editor's rows " + std::to_string(area.a.y) + " to " +
               std::to_string(area.b.y - 1);
      });
      if (script.questionsLeft <= 0) return CmdCancel;
      const int answer = (script.answers >> (2 * (script.questionsLeft-- % 8))) & 3;
      return answer == 1 ? CmdNo : answer == 2 ? CmdCancel : CmdYes;
    }
    case DlgAskSaveModified:
    case DlgAskSaveNew:
      return script.saveAnswer;
    default:  // save as (no file is ever written), not found, and the file errors
      return CmdCancel;
  }
}

}  // namespace
}  // namespace quorlane::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorlane::fuzzing::Reader in(data, size);
  quorlane::fuzzing::Session session;
  session.run(in);
  return 0;
}
