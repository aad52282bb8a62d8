// Writes objects to a stream in memory: each as its registered type number (0 for none) and its
// record, 16-bit values low byte first, strings after their length. A group's subviews go from
// the back one to the front one, so a reference to a subview is its place in that order, from 1
// up (0: none). A view names a sibling that way only while its group is the one being written;
// any other view it knows of is stored as none, so whatever is written can be read back.
//
// The first refusal stays (an unregistered type, a length or a value its field cannot hold):
// from then on nothing more is written, and the bytes are not to be used.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/rect.h"
#include "framework/streams/stream_status.h"

namespace quorlane {

class Group;
class View;

class StreamWriter {
 public:
  bool ok() const { return status_ == StreamStatus::Ok; }
  StreamStatus status() const { return status_; }
  // Refuses the stream with `status`, unless it was refused already.
  void fail(StreamStatus status);
  // What has been written.
  const std::string& bytes() const { return bytes_; }

  void writeU8(std::uint8_t value);
  void writeU16(std::uint16_t value);
  void writeI16(std::int16_t value);
  void writeI32(std::int32_t value);
  // A value that must fit 16 signed bits; BadValue when it does not.
  void writeInt16(int value);
  void writeBytes(std::string_view bytes);
  // The bytes after a 16-bit length; BadLength above 65535 bytes.
  void writeString(std::string_view text);
  // The bytes after an 8-bit length; BadLength above 255 bytes.
  void writeShortString(std::string_view text);
  // The value as a six-byte real; BadValue when it cannot be one.
  void writeReal48(double value);
  // The corners; BadBounds for a rectangle the reader would refuse.
  void writeRect(const Rect& rect);

  // The object's type number and record (0 alone for none); UnregisteredType when its type is
  // not registered.
  void writeObject(const View* object);
  // The group's subviews, back to front, each as an object, then its current subview.
  void writeSubviews(const Group& group);
  // `target` as a sibling of `from`: its place among their group's subviews when that group
  // is being written, else 0.
  void writePeerReference(const View& from, const View* target);
  // `child`'s place among `group`'s subviews, or 0 when it is none of them.
  void writeSubviewReference(const Group& group, const View* child);

 private:
  std::string bytes_;
  StreamStatus status_ = StreamStatus::Ok;
  std::vector<const Group*> groups_;  // the groups whose subviews are being written, innermost last
};

}  // namespace quorlane
