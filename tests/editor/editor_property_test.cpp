// Long random runs of editing against a plain model of the text held in a std::string. After
// every step the buffer's invariants hold, and the text, the selection, the cursor's line and
// column, the line count, the saved undo bytes and the result of undo agree with the model.
// Two growable editors share one block allocator, so copies and pastes between them run while
// their blocks move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "editor/code_table.h"
#include "tests/editor/editor_fixture.h"

namespace quorlane::testing {
namespace {

// RandomRun draws one weighted operation per step, carries it out on the real editors and on the
// matching Model objects, and then has agrees compare each pair. Targets and ranges for an edit
// are worked out from the model while it still holds the text from before that edit, so they must
// be read before the model is changed. Model builds its motions from a few character and line
// scans, and describes the current undo step by offsets into a snapshot of the text. The ByteMap
// builders give the model its own version of the byte conversions that repair runs on the editor.
class EditorProperty : public EditorTest {};

// Letters here are two separate byte ranges, 128 to 175 and 224 to 241, and the box-drawing bytes
// between them do not count as part of a word.
bool isWord(char ch) {
  // Where char is signed, bytes from 128 up are negative and would fail the range tests below
  // without this cast.
  const auto b = static_cast<unsigned char>(ch);
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || b == '_' || (b >= 'a' && b <= 'z') ||
         (b >= 128 && b <= 175) || (b >= 224 && b <= 241);
}

// The text and its positions as the user sees them, with the rules written out plainly.
struct Model {
  std::string text;
  std::size_t selStart = 0, selEnd = 0, cursor = 0;
  bool undoOn = true;
  bool modified = false;
  // The undo step: the text when it began, the run of it removed since, and the number of
  // bytes typed in its place (just before the cursor).
  std::string base;
  // removedFrom and removedTo are offsets into base, not into text. Between edits the text is base
  // up to removedFrom, then the typed bytes, then base from removedTo on, and the cursor stands at
  // removedFrom + typed. replace, undo and remap all rely on this.
  std::size_t removedFrom = 0, removedTo = 0, typed = 0;

  std::size_t size() const { return text.size(); }
  // CR LF counts as one step, but a lone CR or LF is one character of its own. The last byte is
  // handled first so that text[p + 1] is never read past the end.
  std::size_t nextChar(std::size_t p) const {
    if (p >= size()) return p;
    if (p + 1 == size()) return p + 1;
    return text[p] == '\r' && text[p + 1] == '\n' ? p + 2 : p + 1;
  }
  // Offsets 0 and 1 both give 0, which also keeps p - 2 from wrapping below zero.
  std::size_t prevChar(std::size_t p) const {
    if (p <= 1) return 0;
    return text[p - 2] == '\r' && text[p - 1] == '\n' ? p - 2 : p - 1;
  }
  // Only CR ends a line, and the search includes p itself, so a position on a CR is already at its
  // line's end. The last line ends at the end of the text.
  std::size_t lineEnd(std::size_t p) const {
    const std::size_t cr = text.find('\r', p);
    return cr == std::string::npos ? size() : cr;
  }
  std::size_t lineStart(std::size_t p) const { return lineStartIn(text, p); }
  std::size_t nextLine(std::size_t p) const { return nextChar(lineEnd(p)); }
  // From inside a line this gives that line's own start; only from a line start does it reach the
  // line before, because prevChar then steps over the break.
  std::size_t prevLine(std::size_t p) const { return lineStart(prevChar(p)); }
  // Skips the rest of the word at p, then everything up to the next one, line breaks included. In
  // "foo, bar" offset 0 goes to 3 and then to 5.
  std::size_t nextWord(std::size_t p) const {
    while (p < size() && isWord(text[p])) p = nextChar(p);
    while (p < size() && !isWord(text[p])) p = nextChar(p);
    return p;
  }
  std::size_t prevWord(std::size_t p) const {
    while (p > 0 && !isWord(text[prevChar(p)])) p = prevChar(p);
    while (p > 0 && isWord(text[prevChar(p)])) p = prevChar(p);
    return p;
  }
  // A tab carries the column to the next multiple of 8. When that passes the wanted column, the
  // result is the tab itself: in "a\tb" column 4 reads 'a' (1) and the tab (8), then steps back to
  // offset 1. The column must not be negative, since stepping back assumes that a tab was passed.
  std::size_t atColumn(std::size_t start, int column) const {
    std::size_t p = start;
    int c = 0;
    while (c < column && p < size() && text[p] != '\r') c = text[p++] == '\t' ? (c | 7) + 1 : c + 1;
    return c > column ? p - 1 : p;
  }
  // Steps through line starts and applies the column once, at the line reached, so short lines on
  // the way do not shrink it. If the last step went nowhere, as when going up from the first line,
  // q equals previous and the result is q without the column: offset 5 with count -1 gives 0.
  std::size_t moveLines(std::size_t p, int count) const {
    const std::size_t start = lineStart(p);
    const int column = columnIn(text, start, p);
    std::size_t previous = p, q = start;
    for (; count < 0; ++count) previous = q, q = prevLine(q);
    for (; count > 0; --count) previous = q, q = nextLine(q);
    return q != previous ? atColumn(q, column) : q;
  }
  int line() const { return breaksIn(text, 0, cursor); }
  int column() const {
    const std::size_t start = lineStart(cursor);
    return start < cursor ? columnIn(text, start, cursor) : 0;
  }
  // What counts against the size limit: with undo on, the removed bytes kept for undo take up room
  // beside the text.
  std::size_t content() const { return size() + (undoOn ? removedTo - removedFrom : 0); }

  void beginStep() {
    base = text;
    removedFrom = removedTo = cursor;
    typed = 0;
  }
  // Moving the cursor starts a new undo step, but selecting text while the cursor stays put does
  // not. deleteRange depends on this to keep its two removals in one step.
  void select(std::size_t start, std::size_t end, bool cursorAtStart) {
    const std::size_t target = cursorAtStart ? start : end;
    const bool moved = target != cursor;
    cursor = target;
    if (moved) beginStep();
    selStart = start;
    selEnd = end;
  }
  void setCursor(std::size_t p, std::uint8_t mode) {
    std::size_t anchor = p;
    // The anchor is the end of the selection where the cursor is not, so repeated extending moves
    // one end and leaves the other fixed.
    if (mode & SelectExtend) anchor = cursor == selStart ? selEnd : selStart;
    if (p < anchor) {
      // Going backwards, p drops to the start of its line and the anchor rises to the next line
      // start, unless it is on one already.
      if (mode & SelectLines) p = prevLine(nextLine(p)), anchor = nextLine(prevLine(anchor));
      select(p, anchor, true);
    } else {
      // Going forwards, the end always passes the line break, even from a line start, so p equal
      // to the anchor still takes a whole line: in "ab\r\ncd" offset 1 selects 0 to 4.
      if (mode & SelectLines) p = nextLine(p), anchor = prevLine(nextLine(anchor));
      select(anchor, p, false);
    }
  }
  // Replaces the selection; false (only the selection's end moves) when it would not fit.
  // New text always goes in at the cursor, also when a refused insertion has left an empty
  // selection away from it.
  bool replace(const std::string& bytes, bool selectText, bool isClipboard) {
    if (selStart == selEnd) {
      if (bytes.empty()) return true;
      selStart = selEnd = cursor;
    }
    const std::size_t s = selStart, e = selEnd;
    std::size_t removed = removedTo - removedFrom;
    // The new undo offsets are worked out in locals, so a refused edit leaves the current step as
    // it was.
    std::size_t newFrom = removedFrom, newTo = removedTo, newTyped = typed;
    if (undoOn) {
      if (cursor == e && s < e) {
        const std::size_t stepStart = removedFrom;  // where the typed bytes begin
        // The removal ends at the cursor, so it takes typed bytes first and older text only beyond
        // them. With "XY" typed at offset 3 of "abcd", removing 4 to 5 leaves one typed byte,
        // while removing 2 to 5 leaves none and saves "c" as well.
        if (s < stepStart) {
          newFrom = s;
          newTyped = 0;
        } else {
          newTyped = s - stepStart;
        }
      } else if (cursor == s && e > s) {
        // Text after the cursor has not been typed in this step, so the saved run grows at its far
        // end by the whole length removed.
        newTo = removedTo + (e - s);
      }
      removed = newTo - newFrom;
    }
    const std::size_t after = size() - (e - s) + bytes.size() + (undoOn ? removed : 0);
    // Only an edit that makes the total grow can be refused. A deletion moves bytes from the text
    // to the saved run or drops typed ones, so it always passes.
    if (after > content() && after > 65520) {
      selEnd = selStart;
      return false;
    }
    if (undoOn) removedFrom = newFrom, removedTo = newTo, typed = newTyped + bytes.size();
    text = text.substr(0, s) + bytes + text.substr(e);
    cursor = s + bytes.size();
    selStart = selectText ? s : cursor;
    selEnd = cursor;
    if (!isClipboard) modified = true;
    return true;
  }
  // The restored bytes come back selected with the cursor after them. A new step starts at once,
  // so a second undo with no edit between does nothing.
  void undo() {
    if (removedTo == removedFrom && typed == 0) return;
    text = base;
    selStart = removedFrom;
    selEnd = cursor = removedTo;
    beginStep();
  }
  // A byte rewrite of [from, to) that leaves the undo step going: the step's old text is
  // rewritten where it is still in the text.
  void remap(std::size_t from, std::size_t to, const ByteMap& map) {
    // Typed bytes lie between removedFrom and typedEnd and have no place in base, so the loop
    // skips them there. With "b" of "abcd" replaced by "XY", typedEnd is 3 and the 'd' at offset 4
    // is written to base[2 + 1]. The removed bytes in base keep their old values.
    const std::size_t typedEnd = removedFrom + typed;
    for (std::size_t p = from; p < to; ++p) {
      text[p] = static_cast<char>(map[static_cast<unsigned char>(text[p])]);
      if (p < removedFrom)
        base[p] = text[p];
      else if (p >= typedEnd)
        base[removedTo + (p - typedEnd)] = text[p];
    }
  }
  std::string selected() const { return text.substr(selStart, selEnd - selStart); }
};

// Finds each byte from 0x80 up in the source table and takes the CP866 byte at the same position;
// the first match wins. Bytes below 0x80 and bytes that are not in the table stay the same.
ByteMap conversionMap(std::uint8_t source) {
  ByteMap map{};
  for (int b = 0; b < 256; ++b) {
    map[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
    if (b < 0x80) continue;
    for (int p = 1; p <= 72; ++p)
      if (codeTable(source)[static_cast<std::size_t>(p)] == b) {
        map[static_cast<std::size_t>(b)] = codeTable(CodeTableCp866)[static_cast<std::size_t>(p)];
        break;
      }
  }
  return map;
}

// Works by position like conversionMap, but without skipping bytes below 0x80, so those can change
// too.
ByteMap layoutMap() {
  ByteMap map{};
  for (int b = 0; b < 256; ++b) {
    map[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
    for (int p = 1; p <= 72; ++p)
      if (codeTable(CodeTableLatinKeys)[static_cast<std::size_t>(p)] == b) {
        map[static_cast<std::size_t>(b)] =
            codeTable(CodeTableCyrillicKeys)[static_cast<std::size_t>(p)];
        break;
      }
  }
  return map;
}

// Of the three bytes replaced, randomBytes can produce 0x8D and 0xE0 directly, so typed text gives
// this map something to do.
ByteMap lookalikeMap() {
  ByteMap map{};
  for (int b = 0; b < 256; ++b) map[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
  map[0x8D] = 'H';
  map[0xE3] = 'y';
  map[0xE0] = 'p';
  return map;
}

::testing::AssertionResult agrees(const EditorView& e, const Model& m) {
  // The buffer's own invariants come first, so a damaged buffer is reported as that and not as a
  // difference in the text.
  if (auto held = invariantsHold(e); !held) return held;
  if (textOf(e) != m.text) return ::testing::AssertionFailure() << "text differs";
  if (e.selectionStart != m.selStart || e.selectionEnd != m.selEnd ||
      e.storage().cursorOffset() != m.cursor)
    return ::testing::AssertionFailure()
           << "selection " << e.selectionStart << ".." << e.selectionEnd << " cursor "
           << e.storage().cursorOffset() << ", model " << m.selStart << ".." << m.selEnd
           << " cursor " << m.cursor;
  if (e.cursorPos != Point{m.column(), m.line()})
    return ::testing::AssertionFailure()
           << "cursor at column " << e.cursorPos.x << " line " << e.cursorPos.y << ", model "
           << m.column() << ":" << m.line();
  if (e.textExtent.y != breaksIn(m.text, 0, m.size()) + 1)
    return ::testing::AssertionFailure() << "line count " << e.textExtent.y;
  if (e.modified != m.modified) return ::testing::AssertionFailure() << "modified mark";
  // The clipboard pair runs with undo off, so there is no undo step to compare.
  if (m.undoOn) {
    if (savedOf(e) != m.base.substr(m.removedFrom, m.removedTo - m.removedFrom))
      return ::testing::AssertionFailure()
             << "saved undo bytes differ (" << e.storage().undoDeleted() << " kept)";
    if (e.storage().undoInserted() != m.typed)
      return ::testing::AssertionFailure()
             << "undoInserted " << e.storage().undoInserted() << ", model " << m.typed;
  }
  return ::testing::AssertionSuccess();
}

class RandomRun {
 public:
  explicit RandomRun(std::uint32_t seed)
      : random_(seed), editor_(allocator_), clipboard_(allocator_) {
    // The editor's flag and the model's must be the same, because undoOn decides both the saved
    // bytes and what counts against the limit.
    clipboard_.undoEnabled = false;
    clip_.undoOn = false;
    // The global keeps the address of a member, which is why a run cannot be copied and why the
    // destructor clears the pointer before the clipboard editor goes away.
    editorGlobals().clipboardEditor = &clipboard_;
    load(editor_, "");
    load(clipboard_, "");
  }
  ~RandomRun() { editorGlobals().clipboardEditor = nullptr; }
  RandomRun(const RandomRun&) = delete;
  RandomRun& operator=(const RandomRun&) = delete;

  ::testing::AssertionResult step() {
    // Each bound is exclusive, so an operation's share is the gap from the bound before it: motion
    // takes 54 to 73, 20 steps in 100.
    const int op = pick(0, 99);
    if (op < 30)
      type(randomBytes(pick(1, 4)));
    else if (op < 33)
      type(randomBytes(pick(200, 3000)));  // a pasted block: the storage grows
    else if (op < 40)
      deleteBack();
    else if (op < 46)
      deleteForward();
    else if (op < 49)
      bigDelete();
    else if (op < 54)
      breakLine();
    else if (op < 74)
      motion();
    else if (op < 79)
      randomSelection();
    else if (op < 84)
      undo();
    else if (op < 88)
      copy();
    else if (op < 91)
      cut();
    else if (op < 95)
      paste();
    else if (op < 96)
      refusedThenEdit();
    else
      repair();
    // Both pairs are checked after every operation, even one that touched a single editor, since a
    // block moved for one could damage the other.
    if (auto ok = agrees(editor_, model_); !ok) return ok << " (editor)";
    if (auto ok = agrees(clipboard_, clip_); !ok) return ok << " (clipboard)";
    if (auto ok = editor_.blockFits(); !ok) return ok << " (editor)";
    if (auto ok = clipboard_.blockFits(); !ok) return ok << " (clipboard)";
    return ::testing::AssertionSuccess();
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  std::uint16_t offset(std::size_t p) const { return static_cast<std::uint16_t>(p); }

  std::string randomBytes(int count) {
    static const char alphabet[] = "abcXY_1 ,.\t\r\n\r\n\xAF\xE0\x8D\xC0\xE1;G";
    std::string bytes;
    // The last index is sizeof minus 2, because sizeof also counts the closing null. CR and LF
    // each stand twice among the 22 bytes, so pairs, lone CRs and lone LFs all turn up.
    for (int i = 0; i < count; ++i) bytes += alphabet[pick(0, sizeof alphabet - 2)];
    return bytes;
  }
  // Keeps the texts well below the limit, so that every edit but the oversized ones succeeds.
  bool roomFor(std::size_t bytes) const { return model_.content() + bytes < 40000; }

  void type(const std::string& bytes) {
    // A text that is nearly full is cut down instead, so the run goes on editing.
    if (!roomFor(bytes.size())) return bigDelete();
    ASSERT_TRUE(editor_.insertText(bytes.data(), offset(bytes.size()), false));
    model_.replace(bytes, false, false);
  }
  // deleteRange as the delete keys and commands use it, and the same two steps in the model.
  void deleteRange(std::size_t start, std::size_t end, bool selectionInstead) {
    editor_.deleteRange(offset(start), offset(end), selectionInstead);
    if (selectionInstead && model_.selStart != model_.selEnd) {
      model_.replace("", false, false);
      return;
    }
    // The range is widened to take in the cursor, then removed in two parts that both touch it.
    // The part after the cursor goes first, which leaves start valid. With the cursor at 3 in
    // "abcdef" and a fresh step, deleting 1 to 5 saves "de", then "bc", and one undo brings back
    // "bcde".
    start = std::min(start, model_.cursor);
    end = std::max(end, model_.cursor);
    model_.select(model_.cursor, end, true);
    model_.replace("", false, false);
    model_.select(start, model_.cursor, false);
    model_.replace("", false, false);
  }
  void deleteBack() { deleteRange(model_.prevChar(model_.cursor), model_.cursor, true); }
  void deleteForward() { deleteRange(model_.cursor, model_.nextChar(model_.cursor), true); }
  void bigDelete() {
    switch (pick(0, 3)) {
      case 0:
        deleteRange(model_.cursor, model_.nextWord(model_.cursor), false);
        break;
      case 1:
        deleteRange(model_.lineStart(model_.cursor), model_.cursor, false);
        break;
      case 2:
        deleteRange(model_.lineStart(model_.cursor), model_.nextLine(model_.cursor), false);
        break;
      default: {
        // The range is drawn around the cursor, from at or before it to at or after it.
        const auto from = static_cast<std::size_t>(pick(0, static_cast<int>(model_.cursor)));
        const auto to = model_.cursor + static_cast<std::size_t>(pick(
                                            0, static_cast<int>(model_.size() - model_.cursor)));
        deleteRange(from, to, false);
      }
    }
  }
  void breakLine() {
    if (!roomFor(300)) return bigDelete();
    if (pick(0, 9) == 0) editor_.autoIndent = !editor_.autoIndent;
    // The break replaces a selection, so the indent comes from the line where the selection
    // starts. It is read before the edit and stops at the break position: a cursor within the
    // leading blanks copies only those to its left.
    const std::size_t at = model_.selStart != model_.selEnd ? model_.selStart : model_.cursor;
    const std::size_t start = model_.lineStart(at);
    std::size_t blanks = start;
    while (blanks < at && (model_.text[blanks] == ' ' || model_.text[blanks] == '\t')) ++blanks;
    const std::string indent = model_.text.substr(start, blanks - start);
    editor_.breakLine();
    model_.replace("\r\n", false, false);
    if (editor_.autoIndent) model_.replace(indent, false, false);
  }
  void motion() {
    std::size_t target = 0;
    const std::size_t c = model_.cursor;
    // Each scan of the editor is checked against the model from the same cursor, then both move to
    // the model's target. The default case takes any offset, including one between a CR and its
    // LF.
    switch (pick(0, 12)) {
      case 0:
        target = model_.nextChar(c);
        EXPECT_EQ(editor_.storage().nextCharOffset(offset(c)), target);
        break;
      case 1:
        target = model_.prevChar(c);
        EXPECT_EQ(editor_.storage().prevCharOffset(offset(c)), target);
        break;
      case 2:
        target = model_.nextWord(c);
        EXPECT_EQ(editor_.storage().nextWordOffset(offset(c)), target);
        break;
      case 3:
        target = model_.prevWord(c);
        EXPECT_EQ(editor_.storage().prevWordOffset(offset(c)), target);
        break;
      case 4:
        target = model_.lineStart(c);
        EXPECT_EQ(editor_.storage().lineStartOf(offset(c)), target);
        break;
      case 5:
        target = model_.lineEnd(c);
        EXPECT_EQ(editor_.storage().lineEndOf(offset(c)), target);
        break;
      case 6:
      case 7: {
        const int count = pick(0, 1) ? 1 : -1;
        target = model_.moveLines(c, count);
        EXPECT_EQ(editor_.storage().moveLines(offset(c), count), target);
        break;
      }
      case 8: {
        const int count = pick(0, 1) ? kViewHeight - 1 : -(kViewHeight - 1);
        target = model_.moveLines(c, count);
        EXPECT_EQ(editor_.storage().moveLines(offset(c), count), target);
        break;
      }
      case 9:
        target = 0;
        break;
      case 10:
        target = model_.size();
        break;
      default:
        target = static_cast<std::size_t>(pick(0, static_cast<int>(model_.size())));
    }
    // Of 20 rolls, 6 extend the selection, 1 selects whole lines, 1 does both and 12 just move the
    // cursor.
    const int modeRoll = pick(0, 19);
    const std::uint8_t mode = modeRoll < 6    ? SelectExtend
                              : modeRoll == 6 ? SelectLines
                              : modeRoll == 7 ? SelectExtend | SelectLines
                                              : 0;
    editor_.setCursor(offset(target), mode);
    model_.setCursor(target, mode);
  }
  void randomSelection() {
    auto a = static_cast<std::size_t>(pick(0, static_cast<int>(model_.size())));
    auto b = static_cast<std::size_t>(pick(0, static_cast<int>(model_.size())));
    if (a > b) std::swap(a, b);
    const bool atStart = pick(0, 1) == 0;
    editor_.setSelection(offset(a), offset(b), atStart);
    model_.select(a, b, atStart);
  }
  void undo() {
    editor_.undoLastChange();
    model_.undo();
  }
  void copy() {
    EXPECT_TRUE(editor_.copyToClipboard());
    // The copied text stays selected in the clipboard, and that selection is what paste takes and
    // the next copy replaces. An empty selection therefore removes the previous copy.
    clip_.replace(model_.selected(), true, true);
  }
  void cut() {
    editor_.cutToClipboard();
    clip_.replace(model_.selected(), true, true);
    model_.replace("", false, false);
  }
  void paste() {
    if (!roomFor(clip_.selEnd - clip_.selStart)) return bigDelete();
    editor_.pasteFromClipboard();
    model_.replace(clip_.selected(), false, false);
  }
  // An insertion that can never fit is refused, which leaves the selection collapsed to its
  // start and the cursor where it was; the edit after it must go in at the cursor.
  void refusedThenEdit() {
    // 65535 is the largest length a 16-bit offset can hold and is above the 65520 limit by itself,
    // so it cannot fit even in an empty text.
    static const std::string tooBig(65535, 'z');
    if (model_.size() == 0 || pick(0, 1) == 0) {
      EXPECT_FALSE(editor_.insertText(tooBig.data(), 65535, false));
      EXPECT_FALSE(model_.replace(tooBig, false, false));
      if (pick(0, 1) == 0)
        type(randomBytes(pick(1, 4)));
      else
        breakLine();
    } else {
      // The refusal collapses the clipboard's selection but keeps its text, so the copy below goes
      // in at the cursor beside the old text instead of replacing it.
      EXPECT_FALSE(clipboard_.insertText(tooBig.data(), 65535, true));
      EXPECT_FALSE(clip_.replace(tooBig, true, true));
      // Something to copy, so that the copy is an insertion.
      const int size = static_cast<int>(model_.size());
      const int from = pick(0, size - 1);
      // With from at most size - 1 there is always at least one byte to take, and to never passes
      // the end of the text. The size check above rules out an empty text here.
      const int to = from + pick(1, std::min(64, size - from));
      editor_.setSelection(offset(static_cast<std::size_t>(from)),
                           offset(static_cast<std::size_t>(to)), false);
      model_.select(static_cast<std::size_t>(from), static_cast<std::size_t>(to), false);
      copy();
    }
  }
  void repair() {
    // The two code page conversions take the whole text when nothing is selected. The layout fix
    // changes only the selection, so it does nothing without one, and the lookalike substitution
    // ignores the selection.
    const bool whole = model_.selStart == model_.selEnd;
    switch (pick(0, 3)) {
      case 0:
        editor_.convertFromWin();
        model_.remap(whole ? 0 : model_.selStart, whole ? model_.size() : model_.selEnd,
                     conversionMap(CodeTableWin1251));
        break;
      case 1:
        editor_.convertFromKoi8();
        model_.remap(whole ? 0 : model_.selStart, whole ? model_.size() : model_.selEnd,
                     conversionMap(CodeTableKoi8));
        break;
      case 2:
        editor_.fixKeyboardLayout();
        model_.remap(model_.selStart, model_.selEnd, layoutMap());
        break;
      default:
        editor_.applyLookalikeSubstitution();
        model_.remap(0, model_.size(), lookalikeMap());
    }
  }

  std::mt19937 random_;
  // Declared before the editors so that it is built before them and destroyed after them, as both
  // take it in their constructors.
  BufferAllocator allocator_;
  GrowableEditor editor_;
  GrowableEditor clipboard_;
  Model model_;
  Model clip_;
};

TEST_F(EditorProperty, RandomEditingAgreesWithThePlainModel) {
  constexpr int kSteps = 6000;
  // Fixed seeds let a failing run be repeated with the same standard library from the reported
  // seed and step.
  for (std::uint32_t seed : {20261222u, 7u, 65520u}) {
    RandomRun run(seed);
    for (int step = 1; step <= kSteps; ++step) {
      const ::testing::AssertionResult ok = run.step();
      // The checks inside the operations record failures without changing what step returns, so
      // both are tested. The run stops at the first failure, since later steps would only repeat
      // the same disagreement.
      if (!ok || ::testing::Test::HasFailure()) {
        ADD_FAILURE() << "seed " << seed << ", step " << step << ": " << ok.message();
        return;
      }
    }
  }
}

}  // namespace
}  // namespace quorlane::testing
