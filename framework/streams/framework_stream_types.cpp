// The stored forms of the framework's types, on top of the view, group and window records.
//
//   scroll bar   view record; value, minimum, maximum, page step, arrow step (32 bits each,
//                within ±kStreamScrollLimit)
//   button       view record; title (16-bit length); command (16); flags, default (8 each);
//                never one that broadcasts the default button's message
//   static text  view record; text (16-bit length)
//   label        static text; the labelled sibling (16-bit reference)
//   input line   view record; most characters (16); text (16-bit length); cursor, first shown,
//                selection start and end (16 each)
//   check boxes  view record; value, current item, item count (16 each); the items (16-bit
//                length each)
//   background   view record; pattern (8)
//   desktop      group record; the background among the subviews (16-bit reference)
#include "framework/streams/framework_stream_types.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/button.h"
#include "framework/controls/check_boxes.h"
#include "framework/controls/input_line.h"
#include "framework/controls/label.h"
#include "framework/controls/scroll_bar.h"
#include "framework/controls/static_text.h"
#include "framework/core/commands.h"
#include "framework/dialogs/dialog.h"
#include "framework/streams/stream_limits.h"
#include "framework/streams/stream_registry.h"
#include "framework/streams/view_record.h"
#include "framework/windows/background.h"
#include "framework/windows/desktop.h"
#include "framework/windows/frame.h"
#include "framework/windows/window.h"

namespace quorlane {

namespace {

// A view of a type that adds nothing to the view record, made with its bounds alone.
template <class T>
std::unique_ptr<View> loadPlain(StreamReader& reader) {
  // The pattern the loaders below share: read the fields, test `reader.ok()` once, and only then
  // build the view. Values read after a failure may mean nothing, so they must not reach a
  // constructor before that test. The bounds go in through the constructor, the rest of the record
  // through `applyViewRecord`.
  const ViewRecord record = readViewRecord(reader);
  if (!reader.ok()) return nullptr;
  std::unique_ptr<T> view(new T(record.bounds));
  // `new` is treated as able to give null here, so the result is tested before it is used; a null
  // view is simply returned, like a failed read.
  if (view != nullptr) applyViewRecord(*view, record);
  return view;
}

// Unlike `loadPlain`, this hands the record on to `readGroupContents` instead of applying it here.
// The null test must stand first in the condition, since the call dereferences the group. When the
// contents fail to load, the `unique_ptr` destroys the partly filled group on return.
std::unique_ptr<View> loadGroup(StreamReader& reader) {
  const ViewRecord record = readViewRecord(reader);
  if (!reader.ok()) return nullptr;
  std::unique_ptr<Group> group(new Group(record.bounds));
  if (group == nullptr || !readGroupContents(reader, *group, record)) return nullptr;
  return group;
}

std::unique_ptr<View> loadWindow(StreamReader& reader) {
  const ViewRecord record = readViewRecord(reader);
  if (!reader.ok()) return nullptr;
  std::unique_ptr<Window> window(new Window(record.bounds, "", 0));
  if (window == nullptr || !readWindowContents(reader, *window, record)) return nullptr;
  return window;
}

// Takes the same path as `loadWindow`, through `readWindowContents`, and both types are stored by
// `writeWindowRecord`. A change to that record therefore changes both stored forms.
std::unique_ptr<View> loadDialog(StreamReader& reader) {
  const ViewRecord record = readViewRecord(reader);
  if (!reader.ok()) return nullptr;
  std::unique_ptr<Dialog> dialog(new Dialog(record.bounds, ""));
  if (dialog == nullptr || !readWindowContents(reader, *dialog, record)) return nullptr;
  return dialog;
}

// The order of the list is the stored order and must match the reads in `loadScrollBar`. A value
// out of range marks the writer as failed but does not stop the loop, so the outcome shows in the
// writer's status and not in a return value.
void storeScrollBar(StreamWriter& writer, const ScrollBar& bar) {
  writeViewRecord(writer, bar);
  for (const int value : {bar.value, bar.minVal, bar.maxVal, bar.pageStep, bar.arrowStep}) {
    if (!storableScrollValue(value)) writer.fail(StreamStatus::BadValue);
    writer.writeI32(value);
  }
}

std::unique_ptr<View> loadScrollBar(StreamReader& reader) {
  const ViewRecord record = readViewRecord(reader);
  // Each field is read in a statement of its own because the order of the reads is the format; as
  // arguments of one call they could be evaluated in any order.
  const int value = reader.readI32();
  const int minVal = reader.readI32();
  const int maxVal = reader.readI32();
  const int pageStep = reader.readI32();
  const int arrowStep = reader.readI32();
  // Values beyond the stored range would overflow the thumb's and the steps' arithmetic.
  const bool storable = storableScrollValue(minVal) && storableScrollValue(maxVal) &&
                        storableScrollValue(pageStep) && storableScrollValue(arrowStep);
  // `value` needs no range test of its own: it must lie between `minVal` and `maxVal`, which have
  // both passed theirs. With a minimum of 0 and a maximum of 10, a value of 10 loads and 11 fails;
  // equal minimum and maximum are accepted when the value is the same.
  if (!storable || minVal > maxVal || value < minVal || value > maxVal)
    reader.fail(StreamStatus::BadValue);
  if (!reader.ok()) return nullptr;
  std::unique_ptr<ScrollBar> bar(new ScrollBar(record.bounds));
  if (bar == nullptr) return nullptr;
  applyViewRecord(*bar, record);
  bar->value = value;
  bar->minVal = minVal;
  bar->maxVal = maxVal;
  bar->pageStep = pageStep;
  bar->arrowStep = arrowStep;
  return bar;
}

// A button that broadcasts what makes the default button press itself would, as that button,
// press itself without end: no button is stored or loaded so.
bool pressesItself(std::uint16_t command, std::uint8_t flags) {
  // Both conditions are needed: a button with CmdDefault but without the broadcast flag passes,
  // and so does a broadcasting button with another command.
  return command == CmdDefault && (flags & ButtonBroadcast) != 0;
}

void storeButton(StreamWriter& writer, const Button& button) {
  if (pressesItself(button.command, button.flags)) writer.fail(StreamStatus::BadValue);
  writeViewRecord(writer, button);
  writer.writeString(button.title);
  writer.writeU16(button.command);
  writer.writeU8(button.flags);
  // Stored as 0 or 1, though `loadButton` takes any value other than 0 as true.
  writer.writeU8(button.amDefault ? 1 : 0);
}

std::unique_ptr<View> loadButton(StreamReader& reader) {
  const ViewRecord record = readViewRecord(reader);
  const std::string title = reader.readString();
  const std::uint16_t command = reader.readU16();
  const std::uint8_t flags = reader.readU8();
  const bool amDefault = reader.readU8() != 0;
  // Tested again on loading, because the bytes need not have been written by `storeButton`.
  if (pressesItself(command, flags)) reader.fail(StreamStatus::BadValue);
  if (!reader.ok()) return nullptr;
  std::unique_ptr<Button> button(new Button(record.bounds, title, command, flags));
  if (button == nullptr) return nullptr;
  applyViewRecord(*button, record);
  // Set after construction, so that the stored state replaces whatever the constructor derived
  // from the flags.
  button->amDefault = amDefault;
  return button;
}

void storeStaticText(StreamWriter& writer, const StaticText& text) {
  writeViewRecord(writer, text);
  writer.writeString(text.text);
}

std::unique_ptr<View> loadStaticText(StreamReader& reader) {
  const ViewRecord record = readViewRecord(reader);
  const std::string text = reader.readString();
  if (!reader.ok()) return nullptr;
  std::unique_ptr<StaticText> view(new StaticText(record.bounds, text));
  if (view != nullptr) applyViewRecord(*view, record);
  return view;
}

void storeLabel(StreamWriter& writer, const Label& label) {
  // The label's record begins with the whole static text record. `loadLabel` reads those fields
  // itself instead of calling `loadStaticText`, so a field added to the static text must be added
  // to both loaders.
  storeStaticText(writer, label);
  writer.writePeerReference(label, label.link);
}

std::unique_ptr<View> loadLabel(StreamReader& reader) {
  const ViewRecord record = readViewRecord(reader);
  const std::string text = reader.readString();
  const PeerReference link = reader.readPeerReference();
  if (!reader.ok()) return nullptr;
  std::unique_ptr<Label> label(new Label(record.bounds, text, nullptr));
  if (label == nullptr) return nullptr;
  applyViewRecord(*label, record);
  // The label belongs to no group yet, so its sibling cannot be looked up here. The link starts as
  // null, and the reader gets the reference together with the field it is meant for.
  reader.bindPeer(link, *label, label->link);
  return label;
}

void storeInputLine(StreamWriter& writer, const InputLine& line) {
  writeViewRecord(writer, line);
  // The cast below keeps only the low 16 bits: 65535 is stored as it is, but 65536 would become 0,
  // hence the failure.
  if (line.maxLen > 0xFFFF) writer.fail(StreamStatus::BadValue);
  writer.writeU16(static_cast<std::uint16_t>(line.maxLen));
  writer.writeString(line.data);
  for (const int position : {line.curPos, line.firstPos, line.selStart, line.selEnd})
    writer.writeU16(static_cast<std::uint16_t>(position));
}

std::unique_ptr<View> loadInputLine(StreamReader& reader) {
  const ViewRecord record = readViewRecord(reader);
  const std::uint16_t maxLen = reader.readU16();
  // The maximum has to be read before the text, as it is passed to `readString` with it.
  const std::string data = reader.readString(maxLen);
  const int curPos = reader.readU16();
  const int firstPos = reader.readU16();
  const int selStart = reader.readU16();
  const int selEnd = reader.readU16();
  const int length = static_cast<int>(data.size());
  // Positions may equal the length, which is the place after the last character: with 5 characters
  // a cursor at 5 loads and one at 6 fails. `selStart` is bounded through `selEnd`, and an empty
  // selection (both equal) is accepted. None can be negative, since they are read as unsigned
  // 16-bit values.
  if (curPos > length || firstPos > length || selStart > selEnd || selEnd > length)
    reader.fail(StreamStatus::BadValue);
  if (!reader.ok()) return nullptr;
  std::unique_ptr<InputLine> line(new InputLine(record.bounds, maxLen));
  if (line == nullptr) return nullptr;
  applyViewRecord(*line, record);
  line->data.assign(data);
  line->curPos = curPos;
  line->firstPos = firstPos;
  line->selStart = selStart;
  line->selEnd = selEnd;
  return line;
}

void storeCheckBoxes(StreamWriter& writer, const CheckBoxes& boxes) {
  writeViewRecord(writer, boxes);
  // The count is written in 16 bits, so 65536 items would be announced as 0 while all of them
  // still followed.
  if (boxes.strings.size() > 0xFFFF) writer.fail(StreamStatus::BadLength);
  writer.writeU16(boxes.value);
  writer.writeU16(static_cast<std::uint16_t>(boxes.sel));
  writer.writeU16(static_cast<std::uint16_t>(boxes.strings.size()));
  for (const HeapString& item : boxes.strings) writer.writeString(item);
}

std::unique_ptr<View> loadCheckBoxes(StreamReader& reader) {
  const ViewRecord record = readViewRecord(reader);
  const std::uint16_t value = reader.readU16();
  const std::uint16_t sel = reader.readU16();
  const std::uint16_t count = reader.readU16();
  // One at a time, so that only items really there take memory.
  std::vector<std::string> items;
  // The test of `reader.ok()` ends the loop at the first item that cannot be read, so a large
  // count over a short stream does not run to its end. An item added by that failed read is
  // dropped with the list at the return below.
  for (std::uint16_t i = 0; i < count && reader.ok(); ++i) items.push_back(reader.readString());
  // With 3 items the current item may be 0 to 2. With none, the `max` raises the limit to 1, so
  // that 0 is still accepted for an empty list.
  if (sel >= std::max<std::uint16_t>(count, 1)) reader.fail(StreamStatus::BadValue);
  if (!reader.ok()) return nullptr;
  std::unique_ptr<CheckBoxes> boxes(new CheckBoxes(record.bounds, {}));
  if (boxes == nullptr) return nullptr;
  applyViewRecord(*boxes, record);
  for (const std::string& item : items) boxes->strings.emplace_back(item);
  boxes->value = value;
  boxes->sel = sel;
  return boxes;
}

void storeBackground(StreamWriter& writer, const Background& background) {
  writeViewRecord(writer, background);
  writer.writeU8(background.pattern);
}

std::unique_ptr<View> loadBackground(StreamReader& reader) {
  const ViewRecord record = readViewRecord(reader);
  const std::uint8_t pattern = reader.readU8();
  if (!reader.ok()) return nullptr;
  std::unique_ptr<Background> background(new Background(record.bounds, pattern));
  if (background != nullptr) applyViewRecord(*background, record);
  return background;
}

void storeDesktop(StreamWriter& writer, const Desktop& desktop) {
  writeGroupRecord(writer, desktop);
  // Written after the group record, so that on loading the subviews are there before the reference
  // to one of them is resolved.
  writer.writeSubviewReference(desktop, desktop.background);
}

std::unique_ptr<View> loadDesktop(StreamReader& reader) {
  const ViewRecord record = readViewRecord(reader);
  if (!reader.ok()) return nullptr;
  std::unique_ptr<Desktop> desktop(new Desktop(record.bounds));
  if (desktop == nullptr) return nullptr;
  // Cleared so that no pointer set during construction stands while the contents are read; the
  // stored reference fills it afterwards.
  desktop->background = nullptr;
  if (!readGroupContents(reader, *desktop, record)) return nullptr;
  desktop->background = reader.readSubviewReference<Background>(*desktop);
  // The conditional makes a new `unique_ptr` from its operands, so the move must be written out;
  // the pointer cannot be copied. If the reference was bad, the desktop is destroyed here with
  // what it has loaded.
  return reader.ok() ? std::move(desktop) : nullptr;
}

}  // namespace

void registerFrameworkStreamTypes() {
  // Each line ties a type to its number, its storing function and its loader, and these two must
  // agree on the fields. The chain stops at the first registration refused, leaving the later
  // types unregistered. With NDEBUG defined the assert is gone, and the cast to void keeps
  // `registered` from being reported as unused.
  const bool registered =
      registerStreamType<View>(kStreamView, writeViewRecord, loadPlain<View>) &&
      registerStreamType<Group>(kStreamGroup, writeGroupRecord, loadGroup) &&
      registerStreamType<Frame>(kStreamFrame, writeViewRecord, loadPlain<Frame>) &&
      registerStreamType<ScrollBar>(kStreamScrollBar, storeScrollBar, loadScrollBar) &&
      registerStreamType<Window>(kStreamWindow, writeWindowRecord, loadWindow) &&
      registerStreamType<Dialog>(kStreamDialog, writeWindowRecord, loadDialog) &&
      registerStreamType<Button>(kStreamButton, storeButton, loadButton) &&
      registerStreamType<StaticText>(kStreamStaticText, storeStaticText, loadStaticText) &&
      registerStreamType<Label>(kStreamLabel, storeLabel, loadLabel) &&
      registerStreamType<InputLine>(kStreamInputLine, storeInputLine, loadInputLine) &&
      registerStreamType<CheckBoxes>(kStreamCheckBoxes, storeCheckBoxes, loadCheckBoxes) &&
      registerStreamType<Background>(kStreamBackground, storeBackground, loadBackground) &&
      registerStreamType<Desktop>(kStreamDesktop, storeDesktop, loadDesktop);
  // The numbers are the framework's own; only a program that took one of them fails here.
  assert(registered && "a framework stream type number is taken");
  (void)registered;
}

}  // namespace quorlane
