/*
 * Edits one line of text whose cursor, selection and scroll offset are all indexes into data.
 * Events change these through moveCursor, insertText and deleteSelection; adjustFirst must then
 * run before drawView, so that the cursor falls inside the shown part. Text occupies columns 1 to
 * size.x - 2, and the outer two columns hold the arrows. getData and setData must agree on the
 * record layout, which depends on maxLen.
 */
#include "framework/controls/input_line.h"

#include <algorithm>
#include <cstring>

#include "framework/core/group.h"
#include "terminal/input_event.h"
#include "terminal/key_codes.h"

namespace quorlane {

namespace {

constexpr int kShortRecordMax = 255;  // the longest text a one-byte length can tell

}  // namespace

// A negative maximum becomes 0, since maxLen is later cast to an unsigned size.
InputLine::InputLine(const Rect& bounds, int maximum) : View(bounds), maxLen(std::max(maximum, 0)) {
  state |= StateCursorVisible;
  options |= OptionSelectable | OptionFirstClick;
}

void InputLine::setText(std::string_view text) {
  data.assign(text.substr(0, static_cast<std::size_t>(maxLen)));
  curPos = length();
  // The old selection could point past the end of the new text, so it is dropped.
  selStart = selEnd = 0;
  adjustFirst();
  drawView();
}

void InputLine::selectAll(bool enable) {
  selStart = 0;
  selEnd = enable ? length() : 0;
  curPos = length();
  firstPos = 0;
  adjustFirst();
  drawView();
}

std::size_t InputLine::dataSize() const {
  const auto room = static_cast<std::size_t>(maxLen);
  // A maxLen of 255 makes a record of 256 bytes, and 256 makes one of 258, because the length then
  // takes two bytes.
  return room <= kShortRecordMax ? room + 1 : room + 2;
}

void InputLine::getData(void* record) const {
  auto* bytes = static_cast<unsigned char*>(record);
  // Clears the whole record first, so the bytes after a short text are zero and not what the
  // buffer held before.
  std::memset(bytes, 0, dataSize());
  if (maxLen <= kShortRecordMax) {
    bytes[0] = static_cast<unsigned char>(data.size());
    std::memcpy(bytes + 1, data.data(), data.size());
  } else {
    const auto count = static_cast<std::uint16_t>(data.size());
    std::memcpy(bytes, &count, sizeof count);
    std::memcpy(bytes + 2, data.data(), data.size());
  }
}

void InputLine::setData(const void* record) {
  const auto* bytes = static_cast<const unsigned char*>(record);
  std::size_t count = 0;
  const unsigned char* text = bytes + 1;
  if (maxLen <= kShortRecordMax) {
    count = bytes[0];
  } else {
    std::uint16_t stored = 0;
    std::memcpy(&stored, bytes, sizeof stored);
    count = stored;
    text = bytes + 2;
  }
  // A stored length above maxLen is cut, which keeps the copy inside dataSize() bytes: with maxLen
  // 10, a length byte of 200 reads 10 characters.
  count = std::min(count, static_cast<std::size_t>(maxLen));
  data.assign(reinterpret_cast<const char*>(text), count);
  selectAll(true);
}

void InputLine::adjustFirst() {
  const int room = std::max(size.x - 2, 1);
  // No hidden text on the left while there is room on the right: a long text replaced by a
  // short one, or shortened at its end, comes back into view.
  firstPos = std::min(firstPos, length() - room + 1);
  // Brings the cursor into view from either side. With 10 columns of room, firstPos 0 and the
  // cursor at 30, firstPos becomes 21 and the cursor stands in the tenth text column.
  if (firstPos > curPos) firstPos = curPos;
  if (curPos - firstPos >= room) firstPos = curPos - room + 1;
  // This comes last because a text shorter than the room makes the first step negative: 3 - 10 + 1
  // = -6.
  if (firstPos < 0) firstPos = 0;
}

int InputLine::positionAt(int x) const {
  // Column 1 shows firstPos, hence the - 1: with firstPos 5, column 3 is character 7. The result
  // may equal length(), the place after the last character.
  return std::clamp(firstPos + x - 1, 0, length());
}

void InputLine::draw() {
  const std::uint8_t color = static_cast<std::uint8_t>(getColor((state & StateFocused) ? 2 : 1));
  const int room = std::max(size.x - 2, 0);
  DrawBuffer row(size.x);
  row.moveChar(0, ' ', color, size.x);
  // substr throws when its start lies past the end, so firstPos is capped at the text's size.
  row.moveStr(
      1,
      std::string_view(data).substr(std::min(static_cast<std::size_t>(firstPos), data.size()),
                                    static_cast<std::size_t>(room)),
      color);
  if (state & StateFocused) {
    const std::uint8_t selected = static_cast<std::uint8_t>(getColor(3));
    // Shifts the selection to the shown columns and clips it. For [3, 20) with firstPos 5 and room
    // 10, it runs from 0 to 10 and colours columns 1 to 10.
    const int from = std::max(selStart - firstPos, 0);
    const int to = std::min(selEnd - firstPos, room);
    for (int i = from; i < to; ++i) row.putAttribute(i + 1, selected);
  }
  const std::uint8_t arrows = static_cast<std::uint8_t>(getColor(4));
  if (firstPos > 0) row.moveChar(0, kInputLeftArrow, arrows, 1);
  if (length() - firstPos > room) row.moveChar(size.x - 1, kInputRightArrow, arrows, 1);
  writeLine(0, 0, size.x, 1, row);
  setCursor(curPos - firstPos + 1, 0);
}

bool InputLine::deleteSelection() {
  // The false result tells Backspace and Del to remove a single character instead.
  if (selStart >= selEnd) return false;
  data.erase(static_cast<std::size_t>(selStart), static_cast<std::size_t>(selEnd - selStart));
  curPos = selStart;
  selStart = selEnd = 0;
  return true;
}

void InputLine::insertText(std::string_view text) {
  // Text that replaces a selection goes in whole, in either mode: it must not eat what follows.
  const bool replacing = deleteSelection();
  for (const char ch : text) {
    // Control characters are skipped. The cast matters where char is signed: CP866 letters from
    // 0x80 up would be negative and be dropped too.
    if (static_cast<unsigned char>(ch) < 0x20) continue;
    // Overwriting needs no spare room, but past the end it turns into inserting. With maxLen 5,
    // typing "xyz" over "abcde" at 3 gives "abcxy", and the z is dropped.
    if (overwrite_ && !replacing && curPos < length()) {
      data[static_cast<std::size_t>(curPos)] = ch;
    } else {
      if (length() >= maxLen) break;
      data.insert(static_cast<std::size_t>(curPos), 1, ch);
    }
    ++curPos;
  }
}

void InputLine::moveCursor(int pos, bool extend, int anchor) {
  curPos = std::clamp(pos, 0, length());
  if (extend) {
    selStart = std::min(anchor, curPos);
    selEnd = std::max(anchor, curPos);
  } else {
    selStart = selEnd = 0;
  }
}

void InputLine::handleEvent(Event& event) {
  View::handleEvent(event);
  // Tested after the base class has run, since that call may select the line for this very click.
  if (!(state & StateSelected)) return;
  switch (event.what) {
    case EvMouseDown: {
      if (event.mouse.doubleClick) {
        selectAll(true);
        event.clear();
        break;
      }
      const int anchor = positionAt(makeLocal(event.mouse.where).x);
      moveCursor(anchor, false, anchor);
      do {
        const Point local = makeLocal(event.mouse.where);
        // While the pointer is held past an edge, each event scrolls one character further; asking
        // for EvMouseAuto as well lets this go on without movement.
        if (local.x < 1 && firstPos > 0) --firstPos;
        if (local.x >= size.x - 1 && curPos < length()) ++firstPos;
        moveCursor(positionAt(local.x), true, anchor);
        adjustFirst();
        drawView();
      } while (mouseEvent(event, EvMouseMove | EvMouseAuto));
      event.clear();
      break;
    }
    case EvKeyDown: {
      const bool extend = (event.keyDown.modifiers & kModAnyShift) != 0;
      // The fixed end of the selection when it is extended from the keyboard.
      const int anchor = selStart < selEnd ? (curPos == selStart ? selEnd : selStart) : curPos;
      bool handled = true;
      switch (event.keyDown.keyCode) {
        case kKeyLeft:
          moveCursor(curPos - 1, extend, anchor);
          break;
        case kKeyRight:
          moveCursor(curPos + 1, extend, anchor);
          break;
        case kKeyHome:
          moveCursor(0, extend, anchor);
          break;
        case kKeyEnd:
          moveCursor(length(), extend, anchor);
          break;
        case kKeyBackspace:
          if (!deleteSelection() && curPos > 0) {
            // The cursor steps back first, so the character before it is erased.
            data.erase(static_cast<std::size_t>(--curPos), 1);
          }
          break;
        case kKeyDel:
          if (!deleteSelection() && curPos < length())
            data.erase(static_cast<std::size_t>(curPos), 1);
          break;
        case kKeyIns:
          overwrite_ = !overwrite_;
          setState(StateBlockCursor, overwrite_);
          break;
        default:
          if (event.keyDown.keyCode == 0 && !event.keyDown.text.empty()) {
            insertText(event.keyDown.text);
          } else if (event.keyDown.charCode() >= 0x20 &&
                     !(event.keyDown.modifiers & (kModAlt | kModCtrl))) {
            const char typed = static_cast<char>(event.keyDown.charCode());
            insertText(std::string_view(&typed, 1));
          } else if (event.keyDown.keyCode == keyCtrl('Y')) {
            data.clear();
            curPos = selStart = selEnd = 0;
          } else {
            // An unused key is left uncleared, so other views, such as a history button waiting
            // for Down, can still act on it.
            handled = false;
          }
          break;
      }
      if (handled) {
        adjustFirst();
        drawView();
        event.clear();
      }
      break;
    }
    default:
      break;
  }
}

void InputLine::setState(std::uint16_t bits, bool enable) {
  View::setState(bits, enable);
  // Gaining the selection, or the window becoming active around a selected line, selects the whole
  // text; losing either drops the selection. The base call comes first so that state already holds
  // the new bits.
  if ((bits & StateSelected) || ((bits & StateActive) && (state & StateSelected)))
    selectAll(enable);
  if (bits & StateFocused) drawView();
}

Palette InputLine::getPalette() const {
  return Palette{"\x13\x13\x14\x15"};
}

}  // namespace quorlane
