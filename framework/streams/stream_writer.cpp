// Writing values and objects, refusing what the reader would refuse.
#include "framework/streams/stream_writer.h"

#include <limits>
#include <typeindex>

#include "framework/core/group.h"
#include "framework/streams/real48.h"
#include "framework/streams/stream_limits.h"
#include "framework/streams/stream_registry.h"

namespace quorlane {

// Appends values to one byte string, low byte first, and stores objects by recursion: writeObject
// puts the type number and calls the registered store function, a group's store function calls
// writeSubviews, and that calls writeObject for each child. After the first failure writeU8 and
// writeBytes, through which all output passes, append nothing. groups_ stacks the groups being
// written, for the nesting limit and for sibling references.
void StreamWriter::fail(StreamStatus status) {
  if (ok()) status_ = status;
}

void StreamWriter::writeU8(std::uint8_t value) {
  if (ok()) bytes_.push_back(static_cast<char>(value));
}

void StreamWriter::writeU16(std::uint16_t value) {
  writeU8(static_cast<std::uint8_t>(value & 0xFF));
  writeU8(static_cast<std::uint8_t>(value >> 8));
}

void StreamWriter::writeI16(std::int16_t value) {
  writeU16(static_cast<std::uint16_t>(value));
}

void StreamWriter::writeI32(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  writeU16(static_cast<std::uint16_t>(bits & 0xFFFF));
  writeU16(static_cast<std::uint16_t>(bits >> 16));
}

void StreamWriter::writeInt16(int value) {
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max())
    fail(StreamStatus::BadValue);
  // An out-of-range value is narrowed here too, but the failure already set keeps it out of the
  // bytes.
  writeI16(static_cast<std::int16_t>(value));
}

void StreamWriter::writeBytes(std::string_view bytes) {
  if (ok()) bytes_.append(bytes);
}

void StreamWriter::writeString(std::string_view text) {
  // A text of 65536 bytes would wrap to length 0 in the cast below; failing first means neither
  // the length nor the text is written.
  if (text.size() > std::numeric_limits<std::uint16_t>::max()) fail(StreamStatus::BadLength);
  writeU16(static_cast<std::uint16_t>(text.size()));
  writeBytes(text);
}

void StreamWriter::writeShortString(std::string_view text) {
  if (text.size() > std::numeric_limits<std::uint8_t>::max()) fail(StreamStatus::BadLength);
  writeU8(static_cast<std::uint8_t>(text.size()));
  writeBytes(text);
}

void StreamWriter::writeReal48(double value) {
  const std::optional<Real48> real = toReal48(value);
  if (!real) {
    fail(StreamStatus::BadValue);
    return;
  }
  for (const std::uint8_t byte : *real) writeU8(byte);
}

void StreamWriter::writeRect(const Rect& rect) {
  // Coordinates that pass lie within ±4096, so the casts to 16 bits lose nothing.
  if (!storableRect(rect)) fail(StreamStatus::BadBounds);
  writeI16(static_cast<std::int16_t>(rect.a.x));
  writeI16(static_cast<std::int16_t>(rect.a.y));
  writeI16(static_cast<std::int16_t>(rect.b.x));
  writeI16(static_cast<std::int16_t>(rect.b.y));
}

void StreamWriter::writeObject(const View* object) {
  if (!ok()) return;
  if (object == nullptr) {
    writeU16(0);
    return;
  }
  // typeid gives the dynamic type, so an object of an unregistered derived class is refused, not
  // stored as its base.
  const StreamRegistry::Entry* entry = streamRegistry().byType(typeid(*object));
  if (entry == nullptr) {
    fail(StreamStatus::UnregisteredType);
    return;
  }
  writeU16(entry->number);
  entry->store(*this, *object);
}

void StreamWriter::writeSubviews(const Group& group) {
  const HeapVector<View*>& views = group.subviews();
  if (views.size() > std::numeric_limits<std::uint16_t>::max()) fail(StreamStatus::BadLength);
  // The reader takes this group as one level of nesting; so does the writer, so that it never
  // writes what the reader refuses.
  if (groups_.size() >= static_cast<std::size_t>(kStreamNestingLimit)) fail(StreamStatus::TooDeep);
  if (!ok()) return;
  writeU16(static_cast<std::uint16_t>(views.size()));
  groups_.push_back(&group);
  // The vector runs from front to back and is walked in reverse, so the rearmost view is written
  // first and has place 1.
  for (auto it = views.rbegin(); it != views.rend() && ok(); ++it) writeObject(*it);
  groups_.pop_back();
  writeSubviewReference(group, group.current);
}

void StreamWriter::writePeerReference(const View& from, const View* target) {
  const Group* group = from.owner;
  // The reader resolves a place within the innermost group it is filling, so a target counts only
  // when it shares the owner that is now on top of groups_. Other targets are stored as none,
  // without failing the stream.
  const bool sibling = target != nullptr && target != &from && group != nullptr &&
                       target->owner == group && !groups_.empty() && groups_.back() == group;
  if (!sibling) {
    writeU16(0);
    return;
  }
  writeSubviewReference(*group, target);
}

void StreamWriter::writeSubviewReference(const Group& group, const View* child) {
  const int index = child != nullptr ? group.indexOf(child) : -1;
  if (index < 0) {
    writeU16(0);
    return;
  }
  // Of 3 subviews, index 0 gives place 3 and index 2 gives place 1, which leaves 0 free to mean
  // none.
  writeU16(
      static_cast<std::uint16_t>(storedPlace(index, static_cast<int>(group.subviews().size()))));
}

}  // namespace quorlane
