// The view, group and window records that the stored forms of views build on.
#include "framework/streams/view_record.h"

#include "framework/windows/frame.h"
#include "framework/windows/window.h"

namespace quorlane {

namespace {

constexpr int kLargestWindowNumber = 9;

}  // namespace

// Fields go out in the order readViewRecord takes them, so the two change together. A cursor
// outside 16 signed bits, say x = 40000, refuses the stream with BadValue.
void writeViewRecord(StreamWriter& writer, const View& view) {
  writer.writeRect(view.getBounds());
  writer.writeInt16(view.cursor.x);
  writer.writeInt16(view.cursor.y);
  writer.writeU8(view.growMode);
  writer.writeU8(view.dragMode);
  writer.writeU16(view.helpCtx);
  writer.writeU16(view.state & kStoredStateBits);
  writer.writeU16(view.options);
  writer.writeU16(view.eventMask);
}

// Returns a record even when the stream is refused: fields read after the refusal are zero, so the
// caller checks reader.ok() before it makes a view from it.
ViewRecord readViewRecord(StreamReader& reader) {
  ViewRecord record;
  record.bounds = reader.readRect();
  record.cursor.x = reader.readI16();
  record.cursor.y = reader.readI16();
  record.growMode = reader.readU8();
  record.dragMode = reader.readU8();
  record.helpCtx = reader.readU16();
  // Bits outside the mask are dropped rather than refused: a record that marks its view focused
  // still loads, without that bit.
  record.state = reader.readU16() & kStoredStateBits;
  record.options = reader.readU16();
  record.eventMask = reader.readU16();
  return record;
}

void applyViewRecord(View& view, const ViewRecord& record) {
  view.cursor = record.cursor;
  view.growMode = record.growMode;
  view.dragMode = record.dragMode;
  view.helpCtx = record.helpCtx;
  // The view is in no group yet: its state is its own, with nothing else to tell.
  view.state = static_cast<std::uint16_t>((view.state & ~kStoredStateBits) | record.state);
  view.options = record.options;
  view.eventMask = record.eventMask;
}

void writeGroupRecord(StreamWriter& writer, const Group& group) {
  writeViewRecord(writer, group);
  writer.writeSubviews(group);
}

bool readGroupContents(StreamReader& reader, Group& group, const ViewRecord& record) {
  applyViewRecord(group, record);
  while (View* made = group.first()) group.destroy(made);
  return reader.readSubviews(group);
}

void writeWindowRecord(StreamWriter& writer, const Window& window) {
  writeGroupRecord(writer, window);
  writer.writeString(window.title);
  // Checked before the cast, which would narrow 256 to 0, a number the reader accepts. After
  // fail() nothing more is written.
  if (window.number < 0 || window.number > kLargestWindowNumber)
    writer.fail(StreamStatus::BadValue);
  writer.writeU8(static_cast<std::uint8_t>(window.number));
  writer.writeU8(window.flags);
  writer.writeRect(window.zoomRect);
  writer.writeU8(static_cast<std::uint8_t>(window.colors));
  writer.writeSubviewReference(window, window.frame);
}

bool readWindowContents(StreamReader& reader, Window& window, const ViewRecord& record) {
  // Cleared first because readGroupContents destroys the views the window already holds, a frame
  // made by its constructor included. A refusal returns before a new frame is set, and the old
  // pointer would dangle.
  window.frame = nullptr;
  if (!readGroupContents(reader, window, record)) return false;
  const std::string title = reader.readString();
  const std::uint8_t number = reader.readU8();
  const std::uint8_t flags = reader.readU8();
  const Rect zoomRect = reader.readRect();
  const std::uint8_t colors = reader.readU8();
  if (number > kLargestWindowNumber || colors > static_cast<std::uint8_t>(WindowColors::Gray))
    reader.fail(StreamStatus::BadValue);
  // Read after the subviews, since the stored place is looked up among them. Place 0 gives null
  // without refusing the stream.
  Frame* frame = reader.readSubviewReference<Frame>(window);
  // One check covers all the reads above, as the first refusal stays. The fields below are set
  // only once everything is accepted.
  if (!reader.ok()) return false;
  window.title.assign(title);
  window.number = number;
  window.flags = flags;
  window.zoomRect = zoomRect;
  window.colors = static_cast<WindowColors>(colors);
  window.frame = frame;
  return true;
}

}  // namespace quorlane
