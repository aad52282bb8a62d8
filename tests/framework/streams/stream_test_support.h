// Shared pieces of the object-stream tests: byte strings written as numbers, stores and loads
// that must succeed, a cell-for-cell comparison of two screens, and a check that a refused
// stream left nothing behind in the object heap.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "framework/controls/button.h"
#include "framework/controls/check_boxes.h"
#include "framework/controls/input_line.h"
#include "framework/controls/label.h"
#include "framework/controls/scroll_bar.h"
#include "framework/controls/static_text.h"
#include "framework/core/commands.h"
#include "framework/core/view.h"
#include "framework/dialogs/dialog.h"
#include "framework/streams/object_stream.h"
#include "system/cp866.h"
#include "system/program_state.h"
#include "terminal/screen_buffer.h"

namespace quorlane::testing {

// The bytes of a view record: bounds, cursor, modes, help context, state, options, event mask.
inline constexpr std::size_t kViewRecordSize = 22;
// A type number before each object's record.
inline constexpr std::size_t kTypeNumberSize = 2;

// The bytes with the given values.
inline std::string byteString(std::initializer_list<int> values) {
  std::string out;
  for (const int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// A 16-bit value, low byte first.
inline std::string le16(int value) {
  return byteString({value & 0xFF, (value >> 8) & 0xFF});
}

// The stored form of `view`, which must store.
inline std::string stored(const View* view) {
  StoreOutcome outcome = storeObject(view);
  EXPECT_EQ(outcome.status, StreamStatus::Ok);
  return outcome.bytes;
}

// The object `bytes` hold, which must load and be a T; null (with a failure) otherwise.
template <class T>
std::unique_ptr<T> loadedAs(const std::string& bytes) {
  LoadOutcome outcome = loadObject(bytes);
  EXPECT_EQ(outcome.status, StreamStatus::Ok);
  T* typed = dynamic_cast<T*>(outcome.object.get());
  EXPECT_NE(typed, nullptr) << "the loaded object is of another type";
  if (typed == nullptr) return nullptr;
  (void)outcome.object.release();
  return std::unique_ptr<T>(typed);
}

// The same cells, characters and attributes, on both screens.
inline ::testing::AssertionResult sameScreen(const ScreenBuffer& expected,
                                             const ScreenBuffer& actual) {
  if (expected.width() != actual.width() || expected.height() != actual.height())
    return ::testing::AssertionFailure() << "the screens differ in size";
  for (int y = 0; y < expected.height(); ++y)
    for (int x = 0; x < expected.width(); ++x)
      if (!(expected.at(x, y) == actual.at(x, y)))
        return ::testing::AssertionFailure()
               << "first difference at (" << x << "," << y << "):\n  expected row \""
               << cp866ToUtf8(expected.rowText(y)) << "\"\n     shown row \""
               << cp866ToUtf8(actual.rowText(y)) << "\" (attributes " << int{expected.at(x, y).attr}
               << " and " << int{actual.at(x, y).attr} << ")";
  return ::testing::AssertionSuccess();
}

// Loads `bytes`, which must be refused with `status` and leave the object heap as it was.
inline ::testing::AssertionResult refusedWith(const std::string& bytes, StreamStatus status) {
  const std::size_t freeBefore = objectHeap().freeBytes();
  LoadOutcome outcome = loadObject(bytes);
  if (outcome.status != status)
    return ::testing::AssertionFailure()
           << "status " << static_cast<int>(outcome.status) << ", not " << static_cast<int>(status);
  if (outcome.object != nullptr) return ::testing::AssertionFailure() << "an object came back";
  if (objectHeap().freeBytes() != freeBefore)
    return ::testing::AssertionFailure()
           << (freeBefore - objectHeap().freeBytes()) << " bytes of the heap are still taken";
  return ::testing::AssertionSuccess();
}

// Every proper prefix of `bytes` is refused as cut short, leaving the heap as it was.
inline ::testing::AssertionResult everyPrefixRefused(const std::string& bytes) {
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    ::testing::AssertionResult result = refusedWith(bytes.substr(0, n), StreamStatus::Truncated);
    if (!result) return result << " (the first " << n << " of " << bytes.size() << " bytes)";
  }
  return ::testing::AssertionSuccess();
}

// A dialog with one of each stored control, the input line focused. Front to back: the scroll
// bar, the button, the check boxes, the label, the input line, the static text, the frame.
inline Dialog* sampleDialog() {
  auto* dialog = new Dialog(Rect(10, 3, 52, 18), "Образец"_cp866);
  dialog->insert(new StaticText(Rect(2, 2, 40, 3), "\x03Строка текста"_cp866));
  auto* line = new InputLine(Rect(3, 5, 30, 6), 40);
  line->setText("some text");
  dialog->insert(line);
  dialog->insert(new Label(Rect(2, 4, 20, 5), "~N~ame", line));
  auto* boxes = new CheckBoxes(Rect(3, 7, 30, 9), {"~O~ne", "~T~wo"});
  boxes->value = 2;
  dialog->insert(boxes);
  dialog->insert(new Button(Rect(3, 10, 13, 12), "O~K~", CmdOk, ButtonDefault));
  auto* bar = new ScrollBar(Rect(40, 1, 41, 14));
  bar->setParams(5, 0, 20, 4, 1);
  dialog->insert(bar);
  line->select();
  return dialog;
}

}  // namespace quorlane::testing
