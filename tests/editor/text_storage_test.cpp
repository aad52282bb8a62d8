// The text storage alone, with no view: where each byte lies after the gap's moves and the
// replacements, the undo bytes at the top of the gap, the capacity's changes, the scans with the
// gap at every place, the limits, a block that its allocator moves, and the checks of debug
// builds.
#include "editor/text_storage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "system/buffer_allocator.h"
#include "tests/editor/storage_layout.h"

namespace quorlane::testing {
namespace {

// A storage on a block of its own of `capacity` bytes.
class OwnBlock {
 public:
  explicit OwnBlock(std::uint16_t capacity) : block_(capacity) {
    text.blockBinding() = block_.data();
    text.setCapacity(capacity);
  }
  ~OwnBlock() { text.blockBinding() = nullptr; }
  OwnBlock(const OwnBlock&) = delete;
  OwnBlock& operator=(const OwnBlock&) = delete;

  // Takes `bytes` as the whole text, the gap at its start.
  void load(std::string_view bytes) {
    const auto length = static_cast<std::uint16_t>(bytes.size());
    std::memcpy(text.textArea(length), bytes.data(), length);
    text.setTextLength(length);
  }
  // The text with the gap at `at`.
  void loadWithGapAt(std::string_view bytes, std::size_t at) {
    load(bytes);
    text.moveGap(static_cast<std::uint16_t>(at));
  }

 private:
  std::vector<char> block_;  // declared first: the storage goes before its block

 public:
  TextStorage text;
};

// Replaces the bytes from `start` up to `end` by `bytes` as an edit that undo keeps.
void edit(TextStorage& s, std::uint16_t start, std::uint16_t end, std::string_view bytes) {
  s.replace(start, end, bytes.data(), static_cast<std::uint16_t>(bytes.size()), true);
}

struct LayoutCase {
  const char* name;
  std::function<void(TextStorage&)> action;
  const char* layout;     // the block afterwards
  int inserted;           // undoInserted afterwards
  std::uint32_t content;  // contentSize afterwards
};

TEST(TextStorage, LayoutAfterEachKindOfChange) {
  const std::vector<LayoutCase> cases = {
      {"the whole text goes behind the gap", [](TextStorage&) {}, "......[]abcdef", 0, 6},
      {"gap forward", [](TextStorage& s) { s.moveGap(4); }, "abcd......[]ef", 0, 6},
      {"gap forward, then back",
       [](TextStorage& s) {
         s.moveGap(5);
         s.moveGap(1);
       },
       "a......[]bcdef", 0, 6},
      {"gap to the end", [](TextStorage& s) { s.moveGap(6); }, "abcdef......[]", 0, 6},
      {"typing at the gap",
       [](TextStorage& s) {
         s.moveGap(3);
         edit(s, 3, 3, "XY");
       },
       "abcXY....[]def", 2, 8},
      {"deleting forward saves the bytes at the top of the gap",
       [](TextStorage& s) {
         s.moveGap(2);
         edit(s, 2, 3, "");
         edit(s, 2, 3, "");
       },
       "ab......[cd]ef", 0, 6},
      {"deleting back saves them in text order",
       [](TextStorage& s) {
         s.moveGap(4);
         edit(s, 3, 4, "");
         edit(s, 2, 3, "");
       },
       "ab......[cd]ef", 0, 6},
      {"deleting back over typed bytes saves nothing",
       [](TextStorage& s) {
         s.moveGap(3);
         edit(s, 3, 3, "XY");
         edit(s, 4, 5, "");
         edit(s, 3, 4, "");
       },
       "abc......[]def", 0, 6},
      {"deleting back over typed bytes and older ones saves the older ones",
       [](TextStorage& s) {
         s.moveGap(3);
         edit(s, 3, 3, "X");
         edit(s, 1, 4, "");
       },
       "a......[bc]def", 0, 6},
      {"replacing bytes before the gap saves them",
       [](TextStorage& s) {
         s.moveGap(4);
         edit(s, 1, 4, "Z");
       },
       "aZ.....[bcd]ef", 1, 7},
      {"replacing bytes after the gap saves them",
       [](TextStorage& s) {
         s.moveGap(1);
         edit(s, 1, 4, "Z");
       },
       "aZ.....[bcd]ef", 1, 7},
      {"a replacement without undo saves nothing",
       [](TextStorage& s) {
         s.moveGap(4);
         s.replace(1, 4, "Z", 1, false);
       },
       "aZ........[]ef", 0, 4},
      {"a move ends the undo step",
       [](TextStorage& s) {
         s.moveGap(2);
         edit(s, 2, 3, "");
         s.moveGap(1);
       },
       "a.......[]bdef", 0, 5},
      {"the end of an undo step leaves the gap where it is",
       [](TextStorage& s) {
         s.moveGap(2);
         edit(s, 2, 3, "XY");
         s.endUndoStep();
       },
       "abXY.....[]def", 0, 7},
      {"the saved bytes go back as a replacement from their own place",
       [](TextStorage& s) {
         s.moveGap(4);
         edit(s, 1, 4, "Z");
         const std::string_view saved = s.undoBytes();
         s.endUndoStep();
         s.replace(1, 2, saved.data(), static_cast<std::uint16_t>(saved.size()), false);
       },
       "abcd......[]ef", 0, 6},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    OwnBlock storage(12);
    storage.load("abcdef");
    c.action(storage.text);
    EXPECT_EQ(layoutOf(storage.text), c.layout);
    EXPECT_EQ(storage.text.undoInserted(), c.inserted);
    EXPECT_EQ(storage.text.contentSize(), c.content);
  }
}

TEST(TextStorage, ContentAfterReplaceCountsWhatUndoWillKeep) {
  OwnBlock storage(32);
  TextStorage& s = storage.text;
  storage.load("abcdef");
  s.moveGap(3);
  edit(s, 3, 3, "XY");                                  // abcXY|def, two bytes typed in this step
  EXPECT_EQ(s.contentAfterReplace(5, 7, 0, true), 8u);  // bytes after the gap: all kept
  EXPECT_EQ(s.contentAfterReplace(4, 5, 0, true), 7u);  // a typed byte: dropped
  EXPECT_EQ(s.contentAfterReplace(1, 5, 3, true), 9u);  // two typed, two older kept, three new
  EXPECT_EQ(s.contentAfterReplace(1, 5, 3, false), 7u);
}

TEST(TextStorage, MovingTheGapCountsTheLineBreaksPassed) {
  OwnBlock storage(32);
  TextStorage& s = storage.text;
  storage.load("a\rb\r\nc\rd");
  EXPECT_EQ(s.moveGap(8), 3);
  EXPECT_EQ(s.moveGap(8), 0);
  EXPECT_EQ(s.moveGap(4), -1);  // back over "\nc\rd": the CR between c and d
  EXPECT_EQ(s.moveGap(3), -1);  // between the CR and the LF of a break
  EXPECT_EQ(s.moveGap(0), -1);
}

TEST(TextStorage, CapacityChangesKeepTheTextAndTheUndoBytesAtTheEnd) {
  OwnBlock storage(20);
  TextStorage& s = storage.text;
  s.setCapacity(10);
  storage.load("abcdef");
  s.moveGap(4);
  edit(s, 1, 4, "Z");
  ASSERT_EQ(layoutOf(s), "aZ...[bcd]ef");
  s.setCapacity(16);
  EXPECT_EQ(layoutOf(s), "aZ.........[bcd]ef");
  s.setCapacity(7);  // the content exactly: no free byte left
  EXPECT_EQ(layoutOf(s), "aZ[bcd]ef");
  EXPECT_EQ(s.gapLength(), 3);
}

// Everything the scans answer about `text`, one entry per question.
std::vector<int> scanAnswers(const TextStorage& s) {
  std::vector<int> answers;
  const std::uint16_t length = s.textLength();
  for (std::uint16_t p = 0; p <= length; ++p) {
    const std::uint16_t lineStart = s.lineStartOf(p);
    answers.insert(
        answers.end(),
        {lineStart, s.lineEndOf(p), s.nextCharOffset(p), s.prevCharOffset(p), s.nextLineOffset(p),
         s.prevLineOffset(p), s.nextWordOffset(p), s.prevWordOffset(p), s.columnAt(lineStart, p)});
    if (p < length) answers.push_back(s.charAt(p));
    for (int column = 0; column < 20; ++column) answers.push_back(s.offsetAtColumn(p, column));
    for (int count = -3; count <= 3; ++count) answers.push_back(s.moveLines(p, count));
    for (std::uint16_t to = p; to <= length; ++to) {
      answers.push_back(s.lineBreaksIn(p, to));
      answers.push_back(s.columnAt(p, to));
    }
  }
  return answers;
}

TEST(TextStorage, ScansAnswerTheSameWhereverTheGapStands) {
  // Breaks of both kinds, a lone CR and a lone LF, tabs, Cyrillic letters (word characters),
  // and a break at the very end.
  const std::string text = "ab\r\ncd\tef\r\r\n\tgh ij_k \x8F\xE0\xA8\n,x\r";
  OwnBlock storage(64);
  storage.load(text);
  const std::vector<int> atStart = scanAnswers(storage.text);
  for (std::size_t gap = 1; gap <= text.size(); ++gap) {
    storage.loadWithGapAt(text, gap);
    ASSERT_EQ(textOf(storage.text), text);
    EXPECT_EQ(scanAnswers(storage.text), atStart) << "with the gap at " << gap;
  }
}

// One scan, the text it runs over with the gap at each place, and its answer.
struct ScanCase {
  const char* text;
  std::function<int(const TextStorage&)> scan;
  int answer;
};

TEST(TextStorage, ScansFindLinesColumnsAndWords) {
  const ScanCase cases[] = {
      {"ab\r\ncd", [](const TextStorage& s) { return s.nextCharOffset(2); }, 4},
      {"ab\r\ncd", [](const TextStorage& s) { return s.prevCharOffset(4); }, 2},
      {"ab\r\ncd", [](const TextStorage& s) { return s.lineEndOf(0); }, 2},
      {"ab\r\ncd", [](const TextStorage& s) { return s.lineStartOf(5); }, 4},
      {"ab\r\ncd", [](const TextStorage& s) { return s.lineStartOf(3); }, 4},  // in the break
      {"ab\ncd", [](const TextStorage& s) { return s.lineStartOf(4); }, 0},    // a lone LF
      {"ab\r\ncd", [](const TextStorage& s) { return s.prevLineOffset(0); }, 0},
      {"ab\r\ncd", [](const TextStorage& s) { return s.nextLineOffset(4); }, 6},
      {"a\tb", [](const TextStorage& s) { return s.columnAt(0, 2); }, 8},
      {"a\tb", [](const TextStorage& s) { return s.offsetAtColumn(0, 1); }, 1},
      {"a\tb", [](const TextStorage& s) { return s.offsetAtColumn(0, 7); }, 1},
      {"a\tb", [](const TextStorage& s) { return s.offsetAtColumn(0, 8); }, 2},
      {"a\tb", [](const TextStorage& s) { return s.offsetAtColumn(0, 9); }, 3},
      {"foo, bar", [](const TextStorage& s) { return s.nextWordOffset(0); }, 5},
      {"foo, bar", [](const TextStorage& s) { return s.prevWordOffset(8); }, 5},
      {"\xAF\xE0\xA8\xA2\xA5\xE2 \xAC\xA8\xE0",  // привет мир
       [](const TextStorage& s) { return s.nextWordOffset(0); }, 7},
      {"ab\r\ncd", [](const TextStorage& s) { return s.nextWordOffset(2); }, 4},
      // Down from column 10 over a line of 3 characters: the shorter column stays.
      {"0123456789ab\r\nxyz\r\n0123456789ab",
       [](const TextStorage& s) { return s.moveLines(s.moveLines(10, 1), 1); }, 22},
      {"ab\r\ncd\r\nef", [](const TextStorage& s) { return s.moveLines(5, -1); }, 1},
      {"ab\r\ncd", [](const TextStorage& s) { return s.moveLines(1, -1); }, 0},  // from the top
      {"ab\r\ncd", [](const TextStorage& s) { return s.moveLines(5, 1); }, 6},   // from the end
      {"ab\r\ncd\r\n", [](const TextStorage& s) { return s.lineBreaksIn(0, 8); }, 2},
      {"", [](const TextStorage&) { return TextStorage::columnAfter("a\tbc\t", 3); }, 16},
  };
  for (const ScanCase& c : cases) {
    const std::string_view text = c.text;
    OwnBlock storage(64);
    for (std::size_t gap = 0; gap <= text.size(); ++gap) {
      storage.loadWithGapAt(text, gap);
      EXPECT_EQ(c.scan(storage.text), c.answer) << "in \"" << text << "\", the gap at " << gap;
    }
  }
}

TEST(TextStorage, AStorageWithNoBlockHoldsTheEmptyText) {
  TextStorage s;
  s.setTextLength(0);
  EXPECT_EQ(s.bufferSize(), 0);
  EXPECT_EQ(s.textLength(), 0);
  EXPECT_EQ(s.lineStartOf(0), 0);
  EXPECT_EQ(s.lineEndOf(0), 0);
  EXPECT_EQ(s.nextCharOffset(0), 0);
  EXPECT_EQ(s.moveLines(0, 1), 0);
  EXPECT_EQ(s.nextWordOffset(0), 0);
  EXPECT_EQ(s.lineBreaksIn(0, 0), 0);
  EXPECT_TRUE(s.runs(0, 0)[0].empty() && s.runs(0, 0)[1].empty());
  EXPECT_TRUE(s.undoBytes().empty());
  EXPECT_EQ(s.moveGap(0), 0);
  s.replace(0, 0, nullptr, 0, true);
  EXPECT_EQ(s.contentSize(), 0u);
}

TEST(TextStorage, TheLargestContentFillsTheBlock) {
  OwnBlock storage(static_cast<std::uint16_t>(kMaxEditorContent));
  TextStorage& s = storage.text;
  std::string text(kMaxEditorContent, 'x');
  for (std::size_t i = 0; i < text.size(); i += 80) text[i] = '\r';
  storage.load(text);
  EXPECT_EQ(s.gapLength(), 0);
  EXPECT_EQ(s.lineBreaksIn(0, s.textLength()), 819);
  EXPECT_EQ(s.moveGap(s.textLength()), 819);
  EXPECT_EQ(s.lineStartOf(s.textLength()), 65441);
  // One byte out and back: the saved byte takes the room the text gave up.
  edit(s, 65519, 65520, "");
  EXPECT_EQ(s.contentSize(), kMaxEditorContent);
  EXPECT_EQ(s.contentAfterReplace(65519, 65519, 1, true), kMaxEditorContent + 1);
  EXPECT_EQ(s.undoBytes(), "x");
}

TEST(TextStorage, ABlockItsAllocatorMovesIsFoundThroughTheBinding) {
  BufferAllocator allocator;
  TextStorage first;
  TextStorage second;
  ASSERT_TRUE(allocator.allocate(first.blockBinding(), 16));
  ASSERT_TRUE(allocator.allocate(second.blockBinding(), 16));
  second.setCapacity(16);
  std::memcpy(second.textArea(5), "ab\rcd", 5);
  second.setTextLength(5);
  second.moveGap(2);
  char* const& block = second.block();
  const char* const before = block;
  // Growing the block in front moves the one behind it.
  EXPECT_TRUE(allocator.resize(first.blockBinding(), 4096));
  EXPECT_NE(block, before);
  EXPECT_EQ(block, second.block());
  EXPECT_EQ(textOf(second), "ab\rcd");
  EXPECT_EQ(second.lineStartOf(5), 3);
  allocator.release(first.blockBinding());
  allocator.release(second.blockBinding());
  EXPECT_EQ(first.block(), nullptr);
}

#ifndef NDEBUG
TEST(TextStorageDeathTest, DebugBuildsStopAtABrokenRule) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        OwnBlock storage(8);
        storage.load("abc");
        storage.text.moveGap(4);  // past the end of the text
      },
      "target <= textLength_");
  EXPECT_DEATH(
      {
        OwnBlock storage(8);
        storage.load("abcdef");
        storage.text.moveGap(3);
        edit(storage.text, 4, 5, "");  // the cursor at neither end
      },
      "cursorOffset_ == start");
  EXPECT_DEATH(
      {
        OwnBlock storage(8);
        storage.load("abcdef");
        edit(storage.text, 0, 0, "xyz");  // more than the storage holds
      },
      "contentAfterReplace");
  EXPECT_DEATH(
      {
        std::vector<char> block(4);
        TextStorage s;
        s.blockBinding() = block.data();
      },  // gone with its block still bound
      "block_ == nullptr");
}
#endif

}  // namespace
}  // namespace quorlane::testing
