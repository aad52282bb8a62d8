// Reading values and objects back, each length and reference checked before it is used.
#include "framework/streams/stream_reader.h"

#include <array>
#include <utility>

#include "framework/streams/real48.h"
#include "framework/streams/stream_limits.h"
#include "framework/streams/stream_registry.h"

namespace quorlane {

// Takes values from a byte source, low byte first, and rebuilds objects by recursion:
// readOneObject finds the loader by type number, a group's loader calls readSubviews, and that
// reads each child as an object again. One lasting status is shared by all of this, so reads can
// be chained and ok() tested once after them. groups_ stacks the groups being filled, while
// objectDepth_ tells nested objects from the outermost, which alone runs completions_.
void StreamReader::fail(StreamStatus status) {
  if (ok()) status_ = status;
}

bool StreamReader::expect(std::uint64_t count) {
  if (!ok()) return false;
  if (count <= source_.remaining()) return true;
  fail(StreamStatus::Truncated);
  return false;
}

bool StreamReader::readBytes(std::span<char> into) {
  if (!expect(into.size())) return false;
  if (source_.read(into)) return true;
  // The count was there according to remaining(), yet the read fell short, so the source tells a
  // failed device from an early end.
  fail(source_.deviceFailed() ? StreamStatus::DeviceError : StreamStatus::Truncated);
  return false;
}

bool StreamReader::skip(std::uint64_t count) {
  if (!expect(count)) return false;
  if (source_.skip(count)) return true;
  fail(source_.deviceFailed() ? StreamStatus::DeviceError : StreamStatus::Truncated);
  return false;
}

std::uint8_t StreamReader::readU8() {
  char byte = 0;
  if (!readBytes({&byte, 1})) return 0;
  return static_cast<std::uint8_t>(byte);
}

std::uint16_t StreamReader::readU16() {
  std::array<char, 2> b{};
  if (!readBytes(b)) return 0;
  // Each char passes through an unsigned byte first: where char is signed, a byte 0xFF would
  // otherwise spread ones over the high half. The bytes 34 12 (hex) give 0x1234.
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[0]) |
                                    static_cast<std::uint8_t>(b[1]) << 8);
}

std::int16_t StreamReader::readI16() {
  return static_cast<std::int16_t>(readU16());
}

std::int32_t StreamReader::readI32() {
  // The halves are read in two statements because the operands of | have no fixed order of
  // evaluation.
  const std::uint32_t low = readU16();
  const std::uint32_t high = readU16();
  return static_cast<std::int32_t>(low | high << 16);
}

std::string StreamReader::readString(std::size_t maxLength) {
  const std::uint16_t length = readU16();
  // No return is needed after the refusal: expect() in readText is then false, so nothing is
  // allocated and the result is empty.
  if (length > maxLength) fail(StreamStatus::BadLength);
  return readText(length);
}

std::string StreamReader::readShortString() {
  return readText(readU8());
}

std::string StreamReader::readText(std::size_t length) {
  if (!expect(length)) return {};
  std::string text(length, '\0');
  if (!readBytes(text)) return {};
  return text;
}

double StreamReader::readReal48() {
  Real48 real{};
  for (std::uint8_t& byte : real) byte = readU8();
  return ok() ? fromReal48(real) : 0.0;
}

Rect StreamReader::readRect() {
  Rect rect;
  rect.a.x = readI16();
  rect.a.y = readI16();
  rect.b.x = readI16();
  rect.b.y = readI16();
  if (!ok()) return {};
  if (!storableRect(rect)) {
    fail(StreamStatus::BadBounds);
    return {};
  }
  return rect;
}

std::unique_ptr<View> StreamReader::readOneObject(bool endsStream) {
  const std::uint16_t number = readU16();
  std::unique_ptr<View> object;
  if (ok() && number != 0) {
    const StreamRegistry::Entry* entry = streamRegistry().byNumber(number);
    if (entry == nullptr) {
      fail(StreamStatus::UnknownType);
    } else {
      // The depth is raised only around the loader. Objects it reads see a depth above 0 and leave
      // by the early return below, so queued work waits for the outermost one.
      ++objectDepth_;
      object = entry->load(*this);
      --objectDepth_;
      // When the loader has already refused the stream, fail() keeps that first status;
      // OutOfMemory remains only for a null without a refusal.
      if (object == nullptr) fail(StreamStatus::OutOfMemory);
    }
  }
  if (objectDepth_ > 0) {
    if (!ok()) object.reset();
    return object;
  }
  // The outermost object: its queued work runs now that all of it is accepted, or never.
  if (ok() && endsStream && remaining() != 0) fail(StreamStatus::ExtraBytes);
  if (!ok()) object.reset();
  std::vector<std::function<void()>> work;
  // The queue is emptied on success and refusal alike, so work queued for this object cannot run
  // after a later one from the same reader.
  work.swap(completions_);
  if (ok())
    for (const std::function<void()>& step : work) step();
  return object;
}

bool StreamReader::readSubviews(Group& group) {
  const std::uint16_t count = readU16();
  if (!ok()) return false;
  // With a limit of 16, a group is refused when 16 others are already open around it.
  if (groups_.size() >= static_cast<std::size_t>(kStreamNestingLimit)) {
    fail(StreamStatus::TooDeep);
    return false;
  }
  // From here bindPeer queues the children's references on this entry. A nested group pushes its
  // own entry and pops it again, so back() is this group once more for the next child.
  groups_.push_back({&group, {}});
  for (std::uint16_t i = 0; i < count && ok(); ++i) {
    std::unique_ptr<View> child = readObject();
    // A group's subview is never none.
    if (ok() && child == nullptr) fail(StreamStatus::BadValue);
    if (!ok()) break;
    // It goes back where it was stored: the centring that its options ask of an insertion
    // would move one whose group was resized since (out of the stored bounds, even).
    View* view = child.release();
    const std::uint16_t centring = view->options & OptionCentered;
    view->options &= static_cast<std::uint16_t>(~centring);
    group.insert(view);
    view->options |= centring;
  }
  // Bound only when every subview is there; on a refusal the references go unbound, and the
  // views they were in go with the group.
  if (ok()) bindPending(groups_.back());
  groups_.pop_back();
  if (!ok()) return false;
  // The stored place of the current view follows the last child, and it can be resolved only now
  // that the group's count is complete.
  View* current = readSubviewReference<View>(group);
  if (ok()) group.setCurrent(current);
  return ok();
}

void StreamReader::bindPending(const GroupBeingRead& reading) {
  for (const Pending& pending : reading.pending) {
    View* view = subviewAt(*reading.group, pending.place);
    if (!ok()) return;
    // bind() has the type check inside it and leaves the slot null when the view is of another
    // type.
    if (view == pending.from || !pending.bind(view)) {
      fail(StreamStatus::BadReference);
      return;
    }
  }
}

PeerReference StreamReader::readPeerReference() {
  const PeerReference reference{readU16()};
  if (reference.place != 0 && groups_.empty()) fail(StreamStatus::BadReference);
  return ok() ? reference : PeerReference{};
}

View* StreamReader::subviewAt(const Group& group, std::uint16_t place) {
  if (!ok() || place == 0) return nullptr;
  const int count = static_cast<int>(group.subviews().size());
  if (place > count) {
    fail(StreamStatus::BadReference);
    return nullptr;
  }
  // Places count from the back and the vector runs from the front: of 3 subviews, place 1 is index
  // 2 and place 3 is index 0. The check above keeps the index from going negative.
  return group.subviews()[static_cast<std::size_t>(frontIndexOf(place, count))];
}

void StreamReader::whenComplete(std::function<void()> work) {
  if (ok()) completions_.push_back(std::move(work));
}

}  // namespace quorlane
