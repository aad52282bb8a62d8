// Reads objects back from a stream, refusing one that is cut short or holds what no stored
// object can: an unknown type number, a length beyond its field or beyond the bytes left, a
// rectangle no view has, a reference to no sibling of the right type. Nothing is read past the
// end, nothing is allocated for a length before it is checked against the bytes left, and a
// refused object is destroyed with all it had made: the caller gets null.
//
// The first refusal stays: from then on every read gives zeros and reads nothing. A loader
// checks ok() before it builds anything from what it read.
//
// References between siblings are bound once their group's subviews are all read; work that
// must wait until the whole object has been accepted (reading a file, say) is queued with
// whenComplete and runs then, or never when the object is refused.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/core/group.h"
#include "framework/core/rect.h"
#include "framework/core/view.h"
#include "framework/streams/byte_source.h"
#include "framework/streams/stream_status.h"

namespace quorlane {

// A stored reference to a sibling, read before the sibling exists: its place among the
// group's subviews in stored order, from 1 up (0: none).
struct PeerReference {
  std::uint16_t place = 0;
};

class StreamReader {
 public:
  explicit StreamReader(ByteSource& source) : source_(source) {}

  bool ok() const { return status_ == StreamStatus::Ok; }
  StreamStatus status() const { return status_; }
  // Refuses the stream with `status`, unless it was refused already.
  void fail(StreamStatus status);
  // The bytes left in the source.
  std::uint64_t remaining() const { return source_.remaining(); }
  // True when `count` more bytes are there; refuses the stream as cut short otherwise.
  bool expect(std::uint64_t count);

  std::uint8_t readU8();
  std::uint16_t readU16();
  std::int16_t readI16();
  std::int32_t readI32();
  // Fills `into`; false (and the stream refused) when the bytes are not there.
  bool readBytes(std::span<char> into);
  // Passes over `count` bytes.
  bool skip(std::uint64_t count);
  // A string after a 16-bit length; BadLength above `maxLength` bytes.
  std::string readString(std::size_t maxLength = 0xFFFF);
  // A string after an 8-bit length.
  std::string readShortString();
  // A six-byte real as a double.
  double readReal48();
  // A rectangle; BadBounds for one that no view can have.
  Rect readRect();

  // An object (null for the stored none, and after a refusal). The outermost object read
  // runs the queued work once it is accepted.
  std::unique_ptr<View> readObject() { return readOneObject(false); }
  // The one object the stream holds: ExtraBytes when more bytes follow it, found before the
  // object's queued work would run.
  std::unique_ptr<View> readWholeStream() { return readOneObject(true); }
  // Reads the subviews the writer stored into `group` (which must hold none), each where it
  // was stored (never centred again), binds the references between them, and makes the stored
  // one current.
  bool readSubviews(Group& group);

  // A reference to a sibling; BadReference when one is named outside any group being read.
  PeerReference readPeerReference();
  // Sets `slot` to the sibling `reference` names once its group's subviews are all read:
  // BadReference then when there is no such sibling, it is `from` itself, or it is no T.
  template <class T>
  void bindPeer(PeerReference reference, const View& from, T*& slot) {
    slot = nullptr;
    if (reference.place == 0 || !ok() || groups_.empty()) return;
    groups_.back().pending.push_back({reference.place, &from, [&slot](View* view) {
                                        T* typed = dynamic_cast<T*>(view);
                                        if (typed != nullptr) slot = typed;
                                        return typed != nullptr;
                                      }});
  }
  // One of `group`'s own subviews, read after them; null for none. BadReference when there is
  // no such subview or it is no T.
  template <class T>
  T* readSubviewReference(const Group& group) {
    View* view = subviewAt(group, readU16());
    if (view == nullptr) return nullptr;
    T* typed = dynamic_cast<T*>(view);
    if (typed == nullptr) fail(StreamStatus::BadReference);
    return typed;
  }

  // Queues `work` to run when the outermost object being read has been accepted.
  void whenComplete(std::function<void()> work);

 private:
  // A sibling reference waiting for its group's subviews.
  struct Pending {
    std::uint16_t place;              // the sibling's stored place
    const View* from;                 // the view that names it
    std::function<bool(View*)> bind;  // sets the slot; false when the view is of another type
  };
  struct GroupBeingRead {
    Group* group;
    std::vector<Pending> pending;
  };

  std::unique_ptr<View> readOneObject(bool endsStream);
  // `length` bytes as a string, nothing allocated for them before they are known to be there.
  std::string readText(std::size_t length);
  // The subview at stored `place` (null for 0); BadReference when there is none there.
  View* subviewAt(const Group& group, std::uint16_t place);
  // Binds the references read among `reading`'s subviews; BadReference for one that names no
  // sibling it may.
  void bindPending(const GroupBeingRead& reading);

  ByteSource& source_;
  StreamStatus status_ = StreamStatus::Ok;
  std::vector<GroupBeingRead> groups_;              // groups whose subviews are being read
  int objectDepth_ = 0;                             // objects being read, the outermost counted
  std::vector<std::function<void()>> completions_;  // work for when the outermost is accepted
};

}  // namespace quorlane
