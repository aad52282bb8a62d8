// The stream's own pieces: values low byte first, strings after their length, the first refusal
// staying, nothing read past the end, memory and files as sources, the registry's numbers, and
// one object as the whole of a stream in memory or in a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/view.h"
#include "framework/streams/byte_source.h"
#include "framework/streams/framework_stream_types.h"
#include "framework/streams/object_stream.h"
#include "framework/streams/stream_reader.h"
#include "framework/streams/stream_registry.h"
#include "framework/streams/stream_writer.h"
#include "system/file_service.h"
#include "tests/framework/streams/stream_test_support.h"
#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

// Each test gets a new fixture, and so a new program state whose stream registry starts empty. A
// test that stores or loads views must first call registerFrameworkStreamTypes() itself; the tests
// of the registry and of unregistered types rely on nothing having done it for them.
class StreamPrimitivesTest : public ::testing::Test {
 protected:
  ProgramState state;
};

TEST_F(StreamPrimitivesTest, ValuesAreWrittenLowByteFirstAndReadBack) {
  StreamWriter writer;
  writer.writeU8(0xAB);
  writer.writeU16(0x1234);
  writer.writeI16(-2);
  writer.writeI32(0x01020304);
  writer.writeI32(-1);
  writer.writeString("ab");
  writer.writeShortString("xyz");
  writer.writeRect(Rect(1, -2, 300, 4));
  ASSERT_TRUE(writer.ok());
  // Traced by value: -2 becomes FE FF, 0x01020304 becomes 04 03 02 01, and 300 in the rectangle
  // (0x012C) becomes 2C 01. The two string forms differ in their length field: "ab" follows the
  // 16-bit length 02 00, "xyz" the single byte 03.
  EXPECT_EQ(writer.bytes(), byteString({0xAB, 0x34, 0x12, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0xFF,
                                        0xFF, 0xFF, 0xFF, 0x02, 0x00, 'a',  'b',  0x03, 'x',  'y',
                                        'z',  0x01, 0x00, 0xFE, 0xFF, 0x2C, 0x01, 0x04, 0x00}));

  MemorySource source(writer.bytes());
  StreamReader reader(source);
  EXPECT_EQ(reader.readU8(), 0xAB);
  EXPECT_EQ(reader.readU16(), 0x1234);
  EXPECT_EQ(reader.readI16(), -2);
  EXPECT_EQ(reader.readI32(), 0x01020304);
  EXPECT_EQ(reader.readI32(), -1);
  EXPECT_EQ(reader.readString(), "ab");
  EXPECT_EQ(reader.readShortString(), "xyz");
  EXPECT_EQ(reader.readRect(), Rect(1, -2, 300, 4));
  EXPECT_TRUE(reader.ok());
  // The reads, made in the order of the writes, use up all 29 bytes; a field read with the wrong
  // width would leave some over or run short.
  EXPECT_EQ(reader.remaining(), 0u);
}

TEST_F(StreamPrimitivesTest, AReadPastTheEndIsRefusedAndTheRefusalStays) {
  const std::string bytes = byteString({0x01, 0x02, 0x03});
  MemorySource source(bytes);
  StreamReader reader(source);
  EXPECT_EQ(reader.readU16(), 0x0201);
  // One byte is left: a 16-bit read takes none of it and gives 0.
  EXPECT_EQ(reader.readU16(), 0);
  EXPECT_EQ(reader.status(), StreamStatus::Truncated);
  EXPECT_EQ(reader.remaining(), 1u);
  // From now on nothing is read, not even what is there.
  EXPECT_EQ(reader.readU8(), 0);
  EXPECT_EQ(reader.remaining(), 1u);
  EXPECT_EQ(reader.status(), StreamStatus::Truncated);
}

// The third case has all four of its bytes present, so only the field's limit of 3 can refuse it,
// and the status is BadLength instead of Truncated.
TEST_F(StreamPrimitivesTest, AStringLengthIsCheckedBeforeAnythingIsTakenForIt) {
  const struct {
    const char* name;
    std::string bytes;
    std::size_t maxLength;
    StreamStatus status;
  } cases[] = {
      {"longer than the bytes left", le16(0xFFFF) + "abc", 0xFFFF, StreamStatus::Truncated},
      {"one byte short", le16(4) + "abc", 0xFFFF, StreamStatus::Truncated},
      {"longer than the field holds", le16(4) + "abcd", 3, StreamStatus::BadLength},
      {"empty", le16(0), 3, StreamStatus::Ok},
  };
  for (const auto& c : cases) {
    MemorySource source(c.bytes);
    StreamReader reader(source);
    const std::string text = reader.readString(c.maxLength);
    EXPECT_EQ(reader.status(), c.status) << c.name;
    // Empty both for the accepted zero length and for each refusal: a refused string hands back
    // none of the bytes that were there.
    EXPECT_TRUE(text.empty()) << c.name;
  }
  // The 8-bit length gets the same check: it promises 5 bytes and 3 follow.
  const std::string shortOne = byteString({5}) + "abc";
  MemorySource source(shortOne);
  StreamReader reader(source);
  EXPECT_EQ(reader.readShortString(), "");
  EXPECT_EQ(reader.status(), StreamStatus::Truncated);
}

TEST_F(StreamPrimitivesTest, TheWriterRefusesWhatItsFieldsCannotHoldAndThenWritesNothing) {
  const struct {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; each gets its
    // writer as the argument.
    void (*write)(StreamWriter&);
    StreamStatus status;
  } cases[] = {
      {"a short string of 256 bytes",
       [](StreamWriter& w) { w.writeShortString(std::string(256, 'a')); }, StreamStatus::BadLength},
      {"a string of 65536 bytes", [](StreamWriter& w) { w.writeString(std::string(65536, 'a')); },
       StreamStatus::BadLength},
      {"a 16-bit value of 32768", [](StreamWriter& w) { w.writeInt16(32768); },
       StreamStatus::BadValue},
      {"a rectangle turned inside out", [](StreamWriter& w) { w.writeRect(Rect(5, 0, 4, 1)); },
       StreamStatus::BadBounds},
      {"a corner far outside any screen", [](StreamWriter& w) { w.writeRect(Rect(0, 0, 4097, 1)); },
       StreamStatus::BadBounds},
      {"an infinite real", [](StreamWriter& w) { w.writeReal48(1e300 * 1e300); },
       StreamStatus::BadValue},
  };
  for (const auto& c : cases) {
    StreamWriter writer;
    writer.writeU8(7);
    c.write(writer);
    EXPECT_EQ(writer.status(), c.status) << c.name;
    writer.writeU16(0x1234);
    // A later write that would fit on its own neither clears the first refusal nor replaces it.
    EXPECT_EQ(writer.status(), c.status) << c.name;
    // The bound is the byte from writeU8(7) plus two more, so neither the text of a refused string
    // nor a refused rectangle's eight bytes can be in the output.
    EXPECT_LE(writer.bytes().size(), 1u + 2u) << c.name << ": went on writing";
  }
  // The other side of the boundary from the 256-byte case above: 255 is the largest value one
  // length byte can hold.
  StreamWriter writer;
  writer.writeShortString(std::string(255, 'a'));
  EXPECT_TRUE(writer.ok()) << "255 bytes fit the 8-bit length";
}

TEST_F(StreamPrimitivesTest, ImpossibleRectanglesAreRefusedOnReading) {
  // Both limits are inclusive: equal corners make a valid empty rectangle, and 4096 is accepted
  // where 4097 is not.
  const struct {
    const char* name;
    Rect rect;
    StreamStatus status;
  } cases[] = {
      {"a view of no cells", Rect(3, 3, 3, 3), StreamStatus::Ok},
      {"at the coordinate limit", Rect(-4096, -4096, 4096, 4096), StreamStatus::Ok},
      {"a negative width", Rect(5, 0, 4, 1), StreamStatus::BadBounds},
      {"a negative height", Rect(0, 5, 1, 4), StreamStatus::BadBounds},
      {"a corner beyond the limit", Rect(0, 0, 10, 4097), StreamStatus::BadBounds},
      {"a corner at -32768", Rect(-32768, 0, 10, 1), StreamStatus::BadBounds},
  };
  for (const auto& c : cases) {
    // Built by hand because StreamWriter itself refuses rectangles like these. le16 keeps the low
    // 16 bits, so -4096 is stored as 00 F0 and -32768 as 00 80.
    const std::string bytes =
        le16(c.rect.a.x) + le16(c.rect.a.y) + le16(c.rect.b.x) + le16(c.rect.b.y);
    MemorySource source(bytes);
    StreamReader reader(source);
    const Rect read = reader.readRect();
    EXPECT_EQ(reader.status(), c.status) << c.name;
    if (c.status == StreamStatus::Ok) {
      EXPECT_EQ(read, c.rect) << c.name;
    }
  }
}

TEST_F(StreamPrimitivesTest, AFileIsReadInBlocksToItsEndAndNoFurther) {
  ScratchDirectory dir;
  std::string content;
  // Neighbouring bytes differ and the pattern repeats only after 256 of them, so a read that slips
  // by a few bytes shows up in the final comparison.
  for (int i = 0; i < 10000; ++i) content.push_back(static_cast<char>(i * 7));
  writeFile(dir / "data", content);
  OpenOutcome opened = openFile(dir / "data");
  ASSERT_TRUE(opened.ok());
  FileSource source(opened.file);
  EXPECT_EQ(source.remaining(), 10000u);
  // The size of each string is the number of bytes asked for. 4095 + 5000 leaves 905 of the 10000,
  // so 906 is one too many.
  std::string first(4095, '\0'), second(5000, '\0'), rest(906, '\0');
  ASSERT_TRUE(source.read(first));
  ASSERT_TRUE(source.read(second));
  EXPECT_FALSE(source.read(rest)) << "one byte more than is left";
  // Asking for more than is left must stay distinguishable from a device error.
  EXPECT_FALSE(source.deviceFailed());
  rest.resize(905);
  // Succeeds only if the refused read consumed nothing: the last 905 bytes must still all be
  // there.
  ASSERT_TRUE(source.read(rest));
  EXPECT_EQ(first + second + rest, content);
  EXPECT_EQ(source.remaining(), 0u);
}

TEST_F(StreamPrimitivesTest, TheRegistryKeepsOneNumberPerTypeAndOneTypePerNumber) {
  StreamRegistry& registry = streamRegistry();
  // The test looks only at numbers and types, so the two functions do no work.
  const auto store = [](StreamWriter&, const View&) {};
  const auto load = [](StreamReader&) { return std::unique_ptr<View>(); };
  EXPECT_TRUE(registry.add(500, typeid(View), store, load));
  EXPECT_TRUE(registry.add(500, typeid(View), store, load)) << "the same pair again";
  EXPECT_FALSE(registry.add(0, typeid(Group), store, load)) << "0 stands for none";
  EXPECT_FALSE(registry.add(500, typeid(Group), store, load)) << "a number taken";
  EXPECT_FALSE(registry.add(501, typeid(View), store, load)) << "a type with a number";
  ASSERT_NE(registry.byType(typeid(View)), nullptr);
  EXPECT_EQ(registry.byType(typeid(View))->number, 500);
  // A refused add leaves no half-made entry: 501 is still free, Group still has no number, and
  // View keeps 500.
  EXPECT_EQ(registry.byNumber(501), nullptr);
  EXPECT_EQ(registry.byType(typeid(Group)), nullptr);
}

TEST_F(StreamPrimitivesTest, EachProgramStateHasARegistryOfItsOwn) {
  registerFrameworkStreamTypes();
  ASSERT_NE(streamRegistry().byNumber(kStreamView), nullptr);
  {
    // While it lives, the inner state is the current one, and streamRegistry() answers with its
    // empty registry. Leaving the block brings back the outer state with its registrations intact,
    // which is why the registry is fetched anew for each check.
    ProgramState inner;
    EXPECT_EQ(streamRegistry().byNumber(kStreamView), nullptr);
  }
  EXPECT_NE(streamRegistry().byNumber(kStreamView), nullptr);
}

TEST_F(StreamPrimitivesTest, AnObjectIsItsTypeNumberThenItsRecord) {
  registerFrameworkStreamTypes();
  View view(Rect(0, 0, 3, 1));
  const std::string bytes = stored(&view);
  // 2 bytes of type number and 22 of view record, 24 in all, with nothing before or after them.
  ASSERT_EQ(bytes.size(), kTypeNumberSize + kViewRecordSize);
  EXPECT_EQ(bytes.substr(0, 2), le16(kStreamView));
  // None is the number 0 alone, and loads as none.
  EXPECT_EQ(stored(nullptr), le16(0));
  LoadOutcome none = loadObject(le16(0));
  // A null object is a valid result here, so only the status tells a stored none from a refusal.
  EXPECT_TRUE(none.ok());
  EXPECT_EQ(none.object, nullptr);
}

TEST_F(StreamPrimitivesTest, TypesNotRegisteredAreRefusedBothWays) {
  View view(Rect(0, 0, 3, 1));
  // Must come before the registration below, while View still has no number.
  EXPECT_EQ(storeObject(&view).status, StreamStatus::UnregisteredType);
  registerFrameworkStreamTypes();
  const std::string bytes = stored(&view);
  // Only the first two bytes are replaced (999 is E7 03) and the record after them stays valid, so
  // the number alone causes the refusal.
  EXPECT_TRUE(refusedWith(le16(999) + bytes.substr(2), StreamStatus::UnknownType));
  // A type derived from a registered one is not that type.
  struct Derived : View {
    using View::View;
  } derived(Rect(0, 0, 3, 1));
  // The exact type of the object decides, not its base: stored under View's number, it would come
  // back as a plain View.
  EXPECT_EQ(storeObject(&derived).status, StreamStatus::UnregisteredType);
}

TEST_F(StreamPrimitivesTest, BytesAfterTheObjectAreRefused) {
  registerFrameworkStreamTypes();
  View view(Rect(0, 0, 3, 1));
  EXPECT_TRUE(refusedWith(stored(&view) + "x", StreamStatus::ExtraBytes));
  // None must also be the whole stream: the two zero bytes may not be followed by anything.
  EXPECT_TRUE(refusedWith(le16(0) + "x", StreamStatus::ExtraBytes));
}

TEST_F(StreamPrimitivesTest, AnObjectGoesToAFileAndComesBack) {
  registerFrameworkStreamTypes();
  ScratchDirectory dir;
  View view(Rect(2, 3, 12, 8));
  view.helpCtx = 77;
  ASSERT_EQ(storeObjectToFile(dir / "view.stream", &view), StreamStatus::Ok);
  // The file holds exactly the in-memory form, with no header of its own.
  EXPECT_EQ(readFile(dir / "view.stream"), stored(&view));
  LoadOutcome loaded = loadObjectFromFile(dir / "view.stream");
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(loaded.object->getBounds(), Rect(2, 3, 12, 8));
  EXPECT_EQ(loaded.object->helpCtx, 77);

  // 10 of the 24 bytes: the type number and the four coordinates of the bounds, cut before the
  // rest of the record.
  writeFile(dir / "cut.stream", stored(&view).substr(0, 10));
  EXPECT_EQ(loadObjectFromFile(dir / "cut.stream").status, StreamStatus::Truncated);
  // A file that cannot be opened is a device error, while one that opens but ends early is
  // Truncated.
  EXPECT_EQ(loadObjectFromFile(dir / "none").status, StreamStatus::DeviceError);
  EXPECT_EQ(storeObjectToFile(dir / "no/such/dir", &view), StreamStatus::DeviceError);
}

}  // namespace
}  // namespace quorlane::testing
