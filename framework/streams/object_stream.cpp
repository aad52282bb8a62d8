// One object as the whole of a stream, in memory or in a file.
#include "framework/streams/object_stream.h"

#include <utility>

#include "framework/streams/byte_source.h"
#include "framework/streams/stream_reader.h"
#include "framework/streams/stream_writer.h"
#include "system/file_service.h"
#include "system/safe_save.h"

namespace quorlane {

namespace {

// Turns one view into bytes and back, each call with a StreamWriter or StreamReader of its own, so
// no status carries over from one call to the next. Loading from memory and from a file differ
// only in the ByteSource handed to a shared helper, which passes the object on only while the
// reader's status is Ok.
LoadOutcome loadFrom(ByteSource& source) {
  StreamReader reader(source);
  std::unique_ptr<View> object = reader.readWholeStream();
  if (!reader.ok()) return {reader.status(), nullptr};
  return {StreamStatus::Ok, std::move(object)};
}

}  // namespace

StoreOutcome storeObject(const View* object) {
  StreamWriter writer;
  writer.writeObject(object);
  if (!writer.ok()) return {writer.status(), {}};
  return {StreamStatus::Ok, writer.bytes()};
}

LoadOutcome loadObject(std::span<const char> bytes) {
  MemorySource source(bytes);
  return loadFrom(source);
}

StreamStatus storeObjectToFile(std::string_view path, const View* object) {
  const StoreOutcome stored = storeObject(object);
  // A refused object ends here, before safeSave is called, with the writer's own status rather
  // than DeviceError.
  if (!stored.ok()) return stored.status;
  const std::string_view parts[] = {stored.bytes};
  return safeSave(path, parts).ok() ? StreamStatus::Ok : StreamStatus::DeviceError;
}

LoadOutcome loadObjectFromFile(std::string_view path) {
  OpenOutcome opened = openFile(path);
  if (!opened.ok()) return {StreamStatus::DeviceError, nullptr};
  FileSource source(opened.file);
  LoadOutcome loaded = loadFrom(source);
  // Only read from: a failed close cannot spoil what was read.
  (void)opened.file.close();
  return loaded;
}

}  // namespace quorlane
