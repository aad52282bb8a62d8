// Why an object stream was refused, while it was written or read. The first refusal stays: a
// stream that failed once reads and writes nothing more.
#pragma once

#include <cstdint>

namespace quorlane {

enum class StreamStatus : std::uint8_t {
  Ok,
  Truncated,         // the stream ended inside a record
  ExtraBytes,        // bytes follow the one object the stream was to hold
  UnknownType,       // a type number under which no type is registered
  UnregisteredType,  // an object to store whose type is not registered
  BadLength,         // a length beyond what its field may hold
  BadBounds,         // a rectangle that no view can have
  BadReference,      // a reference to no view, or to one of another type, among those it may name
  BadValue,          // a field outside the values its type takes
  TooDeep,           // groups nested deeper than a stream may hold them
  OutOfMemory,       // the object heap had no room for an object
  DeviceError,       // the file could not be read or written
};

}  // namespace quorlane
