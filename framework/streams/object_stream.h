// One object as the whole of a stream, in memory or in a file: what the program's users of
// streams call. The object's types must be registered in the program state in force. A loaded
// view is checked like a newly built one (View::validView) before it is shown: it may lack the
// storage it asked for.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/core/view.h"
#include "framework/streams/stream_status.h"

namespace quorlane {

struct [[nodiscard]] StoreOutcome {
  StreamStatus status;  // Ok when `bytes` hold the object
  std::string bytes;    // the stored object; empty on failure
  bool ok() const { return status == StreamStatus::Ok; }
};

struct [[nodiscard]] LoadOutcome {
  StreamStatus status;           // Ok when the stream held one object, all of it sound
  std::unique_ptr<View> object;  // the object (null for a stored none); null on failure
  bool ok() const { return status == StreamStatus::Ok; }
};

// `object` (null: none) stored with its type number.
StoreOutcome storeObject(const View* object);
// The one object that `bytes` hold; ExtraBytes when more bytes follow it.
LoadOutcome loadObject(std::span<const char> bytes);

// Stores `object` as the whole content of the file `path`, written over it in place with the
// safe save, so a failed write leaves the old file as it was: DeviceError then.
StreamStatus storeObjectToFile(std::string_view path, const View* object);
// The one object that the file `path` holds; DeviceError when it cannot be opened or read.
LoadOutcome loadObjectFromFile(std::string_view path);

}  // namespace quorlane
