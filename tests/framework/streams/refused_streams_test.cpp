// Streams no program writes: cut short anywhere, with a type number nobody registered, a
// reference to no sibling, a rectangle no view has, a length or value its field cannot hold,
// groups nested without end, or more objects than the heap has room for. Each is refused with
// its reason, and leaves nothing behind in the object heap.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/streams/framework_stream_types.h"
#include "framework/streams/stream_limits.h"
#include "framework/streams/stream_writer.h"
#include "framework/streams/view_record.h"
#include "framework/windows/desktop.h"
#include "tests/framework/streams/stream_test_support.h"

namespace quorlane::testing {
namespace {

class RefusedStreamsTest : public ::testing::Test {
 protected:
  void SetUp() override { registerFrameworkStreamTypes(); }

  ProgramState state;
};

// The view record of a plain view with `bounds`, the selectable option set.
std::string viewRecord(const Rect& bounds) {
  StreamWriter writer;
  View view(bounds);
  view.options |= OptionSelectable;
  writeViewRecord(writer, view);
  return writer.bytes();
}

// A plain view as an object.
std::string plainView() {
  return le16(kStreamView) + viewRecord(Rect(0, 0, 4, 1));
}

// A label whose link is stored as `reference`.
std::string labelNaming(int reference) {
  return le16(kStreamLabel) + viewRecord(Rect(0, 1, 4, 2)) + le16(1) + "x" + le16(reference);
}

// A group of the given objects (back to front) whose current one is at `current`.
std::string groupOf(const std::string& objects, int count, int current = 0) {
  return le16(kStreamGroup) + viewRecord(Rect(0, 0, 20, 5)) + le16(count) + objects + le16(current);
}

// A window of the given objects (back to front, none current) with no title, numbered `number`,
// in the colours numbered `colors`, whose frame is at `frame`.
std::string windowOf(const std::string& objects, int count, int number, int colors, int frame) {
  return le16(kStreamWindow) + viewRecord(Rect(0, 0, 20, 6)) + le16(count) + objects + le16(0) +
         le16(0) + byteString({number, 0x0F}) + le16(0) + le16(0) + le16(20) + le16(6) +
         byteString({colors}) + le16(frame);
}

TEST_F(RefusedStreamsTest, ReferencesThatNameNoSiblingOfTheRightTypeAreRefused) {
  // The control case: the label names the view stored before it.
  std::unique_ptr<Group> group = loadedAs<Group>(groupOf(plainView() + labelNaming(1), 2));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(dynamic_cast<Label&>(*group->first()).link, group->last());

  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a sibling beyond the group's", groupOf(plainView() + labelNaming(3), 2)},
      {"the view itself", groupOf(plainView() + labelNaming(2), 2)},
      {"a sibling outside any group", labelNaming(1)},
      {"a current subview beyond the group's", groupOf(plainView(), 1, 2)},
      {"a window's frame that is no frame", windowOf(plainView(), 1, 0, 0, 1)},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(refusedWith(c.bytes, StreamStatus::BadReference)) << c.name;
}

TEST_F(RefusedStreamsTest, TypeNumbersNobodyRegisteredAreRefusedWhereverTheyStand) {
  std::string unknown = plainView();
  unknown.replace(0, 2, le16(4242));
  EXPECT_TRUE(refusedWith(unknown, StreamStatus::UnknownType));
  EXPECT_TRUE(
      refusedWith(groupOf(plainView() + unknown + plainView(), 3), StreamStatus::UnknownType));
}

TEST_F(RefusedStreamsTest, ImpossibleFieldsAreRefused) {
  const std::string scrollBar = le16(kStreamScrollBar) + viewRecord(Rect(0, 0, 1, 10));
  const auto i32 = [](int v) { return le16(v & 0xFFFF) + le16((v >> 16) & 0xFFFF); };
  const std::string checkBoxes = le16(kStreamCheckBoxes) + viewRecord(Rect(0, 0, 10, 2));
  const std::string inputLine = le16(kStreamInputLine) + viewRecord(Rect(0, 0, 10, 1));
  const struct {
    const char* name;
    std::string bytes;
    StreamStatus status;
  } cases[] = {
      {"a view of negative width",
       le16(kStreamView) + le16(5) + le16(0) + le16(4) + le16(1) + std::string(14, '\0'),
       StreamStatus::BadBounds},
      {"a view beyond any screen",
       le16(kStreamView) + le16(0) + le16(0) + le16(30000) + le16(1) + std::string(14, '\0'),
       StreamStatus::BadBounds},
      {"a none among a group's subviews", groupOf(plainView() + le16(0), 2),
       StreamStatus::BadValue},
      {"a scroll bar's value above its maximum",
       scrollBar + i32(11) + i32(0) + i32(10) + i32(1) + i32(1), StreamStatus::BadValue},
      {"a scroll bar's minimum above its maximum",
       scrollBar + i32(5) + i32(6) + i32(4) + i32(1) + i32(1), StreamStatus::BadValue},
      // Its thumb and its steps would overflow.
      {"a scroll bar's range beyond the stored values",
       scrollBar + i32(0) + i32(0) + i32(kStreamScrollLimit + 1) + i32(1) + i32(1),
       StreamStatus::BadValue},
      {"a scroll bar's minimum below them",
       scrollBar + i32(0) + i32(-kStreamScrollLimit - 1) + i32(0) + i32(1) + i32(1),
       StreamStatus::BadValue},
      {"a scroll bar's page step beyond them",
       scrollBar + i32(0) + i32(0) + i32(10) + i32(kStreamScrollLimit + 1) + i32(1),
       StreamStatus::BadValue},
      {"a scroll bar's arrow step below them",
       scrollBar + i32(0) + i32(0) + i32(10) + i32(1) + i32(-kStreamScrollLimit - 1),
       StreamStatus::BadValue},
      // Pressed, it would press itself (as the default button) without end.
      {"a button that broadcasts the default button's message",
       le16(kStreamButton) + viewRecord(Rect(0, 0, 10, 2)) + le16(2) + "OK" + le16(CmdDefault) +
           byteString({ButtonDefault | ButtonBroadcast, 1}),
       StreamStatus::BadValue},
      {"check boxes whose current item is not there",
       checkBoxes + le16(0) + le16(2) + le16(2) + le16(1) + "a" + le16(1) + "b",
       StreamStatus::BadValue},
      {"an input line holding more than it takes",
       inputLine + le16(3) + le16(4) + "abcd" + le16(0) + le16(0) + le16(0) + le16(0),
       StreamStatus::BadLength},
      {"an input line's cursor beyond its text",
       inputLine + le16(8) + le16(4) + "abcd" + le16(5) + le16(0) + le16(0) + le16(0),
       StreamStatus::BadValue},
      {"a window numbered 10", windowOf("", 0, 10, 0, 0), StreamStatus::BadValue},
      {"a window in colours there are none of", windowOf("", 0, 0, 3, 0), StreamStatus::BadValue},
  };
  for (const auto& c : cases) EXPECT_TRUE(refusedWith(c.bytes, c.status)) << c.name;
}

// What the loader refuses, the writer does not store: a stream it writes always loads.
TEST_F(RefusedStreamsTest, WhatIsRefusedOnLoadingIsNotStoredEither) {
  ScrollBar bar(Rect(0, 0, 1, 10));
  bar.maxVal = kStreamScrollLimit + 1;
  EXPECT_EQ(storeObject(&bar).status, StreamStatus::BadValue) << "a scroll bar beyond the range";
  bar.maxVal = kStreamScrollLimit;
  bar.arrowStep = -kStreamScrollLimit - 1;
  EXPECT_EQ(storeObject(&bar).status, StreamStatus::BadValue) << "a scroll bar's step beyond it";
  bar.arrowStep = -kStreamScrollLimit;
  EXPECT_TRUE(storeObject(&bar).ok()) << "a scroll bar at the limits";

  Button button(Rect(0, 0, 10, 2), "OK", CmdDefault, ButtonDefault | ButtonBroadcast);
  EXPECT_EQ(storeObject(&button).status, StreamStatus::BadValue)
      << "a button that broadcasts the default button's message";
  button.flags = ButtonDefault;
  EXPECT_TRUE(storeObject(&button).ok()) << "the same button sending a command";
}

TEST_F(RefusedStreamsTest, AStreamCutShortAnywhereIsRefused) {
  std::unique_ptr<Dialog> dialog(sampleDialog());
  const std::string bytes = stored(dialog.get());
  EXPECT_TRUE(everyPrefixRefused(bytes));
  std::unique_ptr<Dialog> whole = loadedAs<Dialog>(bytes);
  EXPECT_NE(whole, nullptr);
}

TEST_F(RefusedStreamsTest, GroupsNestedDeeperThanTheLimitAreRefusedBothWays) {
  // Groups inside groups, `depth` of them, the innermost holding a plain view.
  const auto nested = [](int depth) {
    std::unique_ptr<Group> outer(new Group(Rect(0, 0, 10, 5)));
    Group* inner = outer.get();
    for (int i = 1; i < depth; ++i) {
      auto* next = new Group(Rect(0, 0, 10, 5));
      inner->insert(next);
      inner = next;
    }
    inner->insert(new View(Rect(0, 0, 1, 1)));
    return outer;
  };
  const std::unique_ptr<Group> deepest = nested(kStreamNestingLimit);
  const std::string bytes = stored(deepest.get());
  EXPECT_NE(loadedAs<Group>(bytes), nullptr);
  const std::unique_ptr<Group> tooDeep = nested(kStreamNestingLimit + 1);
  EXPECT_EQ(storeObject(tooDeep.get()).status, StreamStatus::TooDeep);
  // The same by hand: one more group around the deepest the writer writes.
  EXPECT_TRUE(refusedWith(groupOf(bytes, 1, 1), StreamStatus::TooDeep));
}

TEST_F(RefusedStreamsTest, AHeapWithoutRoomForTheObjectRefusesItWithNothingLeft) {
  std::unique_ptr<Dialog> dialog(sampleDialog());
  const std::string bytes = stored(dialog.get());
  int refusals = 0;
  bool loaded = false;
  for (std::size_t paragraphs = 16; !loaded && paragraphs <= 1024; paragraphs += 4) {
    ProgramState small(paragraphs);
    registerFrameworkStreamTypes();
    LoadOutcome outcome = loadObject(bytes);
    if (outcome.ok()) {
      loaded = true;
    } else {
      ++refusals;
      EXPECT_TRUE(refusedWith(bytes, StreamStatus::OutOfMemory)) << paragraphs << " paragraphs";
    }
  }
  EXPECT_TRUE(loaded);
  EXPECT_GT(refusals, 10);
}

}  // namespace
}  // namespace quorlane::testing
