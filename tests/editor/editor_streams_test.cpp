// The editors through a stream: the stored tails byte for byte (the references, the capacity
// and the undo flag; the embedded editor's text in order; the file editor's name and its three
// words), a loaded editor that waits for its first exposure, a file editor that reads its file
// again and takes back only a selection that still fits, and the records it must refuse.
#include "editor/editor_streams.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "editor/embedded_editor.h"
#include "editor/file_editor_view.h"
#include "editor/position_indicator.h"
#include "framework/controls/scroll_bar.h"
#include "framework/core/group.h"
#include "framework/streams/framework_stream_types.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/scripted_dialogs.h"
#include "tests/framework/framework_fixture.h"
#include "tests/framework/streams/stream_test_support.h"
#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

// The bytes every editor stores behind its view record.
constexpr std::size_t kEditorTailSize = 9;

// What the tests need beside the application, whose state holds the editors' storage.
struct StreamSupport {
  // As a base class after the harness, this runs once the application's state exists, so the types
  // are registered before a test body stores or loads anything.
  StreamSupport() {
    registerFrameworkStreamTypes();
    registerEditorStreamTypes();
  }
  ScratchDirectory dir;
  ScriptedDialogs dialogs;
};

// The harness comes first: its application's state is the one the editors and dialogs use.
class EditorStreamsTest : public ::testing::Test,
                          public FrameworkHarness,
                          protected StreamSupport {};

// A group holding two bars, an indicator and `editor`, inserted in that order, the editor
// naming the three.
struct EditorGroup {
  explicit EditorGroup(EditorView* editor) : group(new Group(Rect(0, 0, 42, 12))) {
    hBar = new ScrollBar(Rect(18, 11, 40, 12));
    vBar = new ScrollBar(Rect(41, 1, 42, 11));
    indicator = new PositionIndicator(Rect(2, 11, 16, 12));
    for (View* v :
         {static_cast<View*>(hBar), static_cast<View*>(vBar), static_cast<View*>(indicator)})
      group->insert(v);
    // The editor's pointers to its siblings are set by hand here; inserting views in one group
    // does not link them. A stream can only name them by their place in that group.
    editor->hScrollBar = hBar;
    editor->vScrollBar = vBar;
    editor->indicator = indicator;
    // The editor goes in last, which makes it the fourth subview stored and puts its tail right
    // before the group's closing word.
    group->insert(editor);
  }
  // The group owns all four views. The pointers below only borrow them and are dead once the group
  // has been destroyed or handed on and destroyed elsewhere.
  std::unique_ptr<Group> group;
  ScrollBar* hBar;
  ScrollBar* vBar;
  PositionIndicator* indicator;
};

TEST_F(EditorStreamsTest, AnEditorStoresItsSiblingsItsCapacityAndItsUndoFlag) {
  auto* editor = new EditorView(viewBounds(), nullptr, nullptr, nullptr, 1000);
  editor->undoEnabled = false;
  EditorGroup held(editor);
  const std::string bytes = stored(held.group.get());
  // The editor is the last subview stored; only the group's current subview follows it.
  const std::string tail = bytes.substr(bytes.size() - 2 - kEditorTailSize, kEditorTailSize);
  // Nine bytes: three 2-byte sibling references, the 2-byte capacity and one byte for the undo
  // flag. References count the group's subviews from 1 in the order of insertion, so the bars are
  // 1 and 2 and the indicator is 3.
  EXPECT_EQ(tail, le16(1) + le16(2) + le16(3) + le16(1000) + byteString({0}));
  EXPECT_EQ(bytes.substr(bytes.size() - 2), le16(4)) << "the editor is current";

  // Alone, the editor names no sibling.
  std::unique_ptr<EditorView> alone(new EditorView(viewBounds(), nullptr, nullptr, nullptr, 300));
  const std::string aloneBytes = stored(alone.get());
  EXPECT_EQ(aloneBytes.size(), kTypeNumberSize + kViewRecordSize + kEditorTailSize);
  EXPECT_EQ(aloneBytes.substr(0, 2), le16(kStreamEditorView));
  // Reference 0 stands for no sibling. The flag is 1 here because undo is on in a new editor.
  EXPECT_EQ(aloneBytes.substr(kTypeNumberSize + kViewRecordSize),
            le16(0) + le16(0) + le16(0) + le16(300) + byteString({1}));
}

TEST_F(EditorStreamsTest, ALoadedEditorWaitsLockedForItsFirstExposure) {
  std::unique_ptr<EditorView> original(
      new EditorView(viewBounds(), nullptr, nullptr, nullptr, 500));
  EditorGroup held(original.release());
  std::unique_ptr<Group> loaded = loadedAs<Group>(stored(held.group.get()));
  ASSERT_NE(loaded, nullptr);
  // The subview list runs opposite to the order of insertion, so the editor, inserted last, is
  // first.
  auto* editor = dynamic_cast<EditorView*>(loaded->first());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->storage().bufferSize(), 500);
  EXPECT_TRUE(editor->bufferValid);
  EXPECT_TRUE(editor->undoEnabled);
  // Auto indent is on in a newly made editor but has no place in the stored tail, so a loaded one
  // comes back with it off.
  EXPECT_FALSE(editor->autoIndent);
  // The lock holds back drawing: the redraw is noted in pendingUpdate and carried out only when
  // the first exposure releases the lock.
  EXPECT_EQ(editor->lockDepth, 1);
  EXPECT_NE(editor->pendingUpdate & RedrawView, 0);
  // The references are the loaded siblings.
  EXPECT_EQ(editor->hScrollBar, loaded->subviews()[3]);
  // Counted from the editor at 0, the indicator is at 1, the vertical bar at 2 and the horizontal
  // bar at 3, the reverse of the stored numbers 3, 2 and 1.
  EXPECT_EQ(editor->vScrollBar, loaded->subviews()[2]);
  EXPECT_EQ(editor->indicator, loaded->subviews()[1]);
  EXPECT_EQ(editor->hScrollBar->maxVal, 0) << "no bar is set before the exposure";
  EXPECT_TRUE(invariantsHold(*editor));

  // Exposed (its group on a screen), it draws and sets its bars.
  const int width = editor->size.x;
  // The desktop takes over the group, and the editor pointer stays good because the views
  // themselves are not copied.
  app.desktop->insert(loaded.release());
  EXPECT_EQ(editor->lockDepth, 0);
  EXPECT_EQ(editor->pendingUpdate, 0);
  // The bar's range is what does not fit into the view: the full column count less the visible
  // width.
  EXPECT_EQ(editor->hScrollBar->maxVal, kEditorColumns - width);
}

TEST_F(EditorStreamsTest, AnEmbeddedEditorStoresItsTextInOrderAroundTheGap) {
  std::unique_ptr<EmbeddedEditor> original(
      new EmbeddedEditor(viewBounds(), nullptr, nullptr, nullptr, 64));
  load(*original, "abc\rdef");
  // An empty selection at 2 just moves the cursor, and the gap with it, so the text lies in two
  // pieces when it is stored.
  original->setSelection(2, 2, true);  // the gap between "ab" and "c"
  ASSERT_EQ(original->storage().cursorOffset(), 2);
  const std::string bytes = stored(original.get());
  EXPECT_EQ(bytes.substr(0, 2), le16(kStreamEmbeddedEditor));
  // After the common tail come a 2-byte length and the text. The length is 7, the text bytes
  // alone, though the capacity is 64; nothing of the gap is written.
  EXPECT_EQ(bytes.substr(kTypeNumberSize + kViewRecordSize),
            le16(0) + le16(0) + le16(0) + le16(64) + byteString({1}) + le16(7) + "abc\rdef");

  std::unique_ptr<EmbeddedEditor> loaded = loadedAs<EmbeddedEditor>(bytes);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(textOf(*loaded), "abc\rdef");
  EXPECT_EQ(loaded->storage().bufferSize(), 64);
  EXPECT_EQ(loaded->textExtent.y, 2);
  // The cursor is not stored for an embedded editor, so it starts at 0 although the original stood
  // at 2.
  EXPECT_EQ(loaded->storage().cursorOffset(), 0);
  EXPECT_FALSE(loaded->autoIndent);
  EXPECT_TRUE(invariantsHold(*loaded));
}

TEST_F(EditorStreamsTest, AnEmbeddedTextLongerThanItsStorageIsRefused) {
  std::unique_ptr<EmbeddedEditor> original(
      new EmbeddedEditor(viewBounds(), nullptr, nullptr, nullptr, 4));
  load(*original, "abcd");
  std::string bytes = stored(original.get());
  EXPECT_NE(loadedAs<EmbeddedEditor>(bytes), nullptr) << "a full editor is sound";
  // The length says 5, and 5 bytes follow.
  const std::size_t lengthAt = bytes.size() - 4 - 2;
  // The length word stands before the 4 text bytes. The test appends one more byte to match the
  // new length 5, so the stream does not run short and the refusal must come from the capacity of
  // 4.
  bytes.replace(lengthAt, 2, le16(5));
  EXPECT_TRUE(refusedWith(bytes + "e", StreamStatus::BadLength));
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(EditorStreamsTest, AnEmbeddedEditorWithoutStoragePassesOverItsText) {
  std::unique_ptr<EmbeddedEditor> original(
      new EmbeddedEditor(viewBounds(), nullptr, nullptr, nullptr, 60000));
  load(*original, "text");
  const std::string bytes = stored(original.get());
  // The original goes before the new program state is set up, while the state its storage came
  // from is still the current one.
  original.reset();
  // In the program's 48 KiB heap the view fits, its 60000 bytes do not.
  ProgramState small(3072);
  // The new state is current from here on, so the types are registered again for it. Its size of
  // 3072 is in units of 16 bytes: 3072 * 16 = 49152, or 48 KiB.
  registerFrameworkStreamTypes();
  registerEditorStreamTypes();
  // The recorder has to follow the new state, because each program state starts with the default
  // dialog hook.
  DialogRecorder recorder;
  std::unique_ptr<EmbeddedEditor> loaded = loadedAs<EmbeddedEditor>(bytes);
  // Failing to get storage is not a stream error: the view is still created, its text bytes are
  // read past, and only the validity check reports that it can't be used.
  ASSERT_NE(loaded, nullptr);
  EXPECT_FALSE(loaded->bufferValid);
  EXPECT_FALSE(loaded->valid(CmdValidityCheck));
  EXPECT_EQ(loaded->storage().bufferSize(), 0);
  EXPECT_EQ(loaded->storage().textLength(), 0);
  EXPECT_EQ(recorder.kinds, (std::vector<std::uint16_t>{DlgOutOfMemory}));
}

TEST_F(EditorStreamsTest, AFileEditorStoresItsNameAndItsThreeWords) {
  const std::string name = dir / "letter.txt";
  writeFile(name, "hello world");
  std::unique_ptr<FileEditorView> original(
      new FileEditorView(viewBounds(), nullptr, nullptr, nullptr, name));
  original->setSelection(6, 11, false);
  const std::string bytes = stored(original.get());
  EXPECT_EQ(bytes.substr(0, 2), le16(kStreamFileEditorView));
  // The file's text is not stored, only its name behind a length byte. The three words are
  // selection start, selection end and cursor; the cursor is 11 because the selection was made
  // with the cursor at its end.
  EXPECT_EQ(bytes.substr(kTypeNumberSize + kViewRecordSize),
            le16(0) + le16(0) + le16(0) + le16(4096) + byteString({1}) +
                byteString({static_cast<int>(name.size())}) + name + le16(6) + le16(11) + le16(11));
}

TEST_F(EditorStreamsTest, ALoadedFileEditorReadsItsFileAgainAndKeepsTheSelectionThatFits) {
  const std::string name = dir / "letter.txt";
  writeFile(name, "hello world");
  std::unique_ptr<FileEditorView> original(
      new FileEditorView(viewBounds(), nullptr, nullptr, nullptr, name));
  // With the cursor at the start, the stored words are 6, 11 and 6.
  original->setSelection(6, 11, true);
  const std::string bytes = stored(original.get());
  original.reset();

  // The selection is taken back when its end lies within the new text: 11 fits a text of 11 bytes,
  // whatever its letters. With 5 bytes it is dropped whole, cursor included, and not cut down to
  // 5.
  const struct {
    const char* name;
    std::string text;  // the file when it is loaded again
    std::uint16_t start, end, cursor;
  } cases[] = {
      {"the same text", "hello world", 6, 11, 6},
      {"a longer text", "hello world, again", 6, 11, 6},
      {"a text that ends at the selection's end", "HELLO WORLD", 6, 11, 6},
      {"a text too short for the selection", "hello", 0, 0, 0},
      {"an empty file", "", 0, 0, 0},
  };
  // The same stored bytes are loaded for each row; only the file on disk changes in between.
  for (const auto& c : cases) {
    writeFile(name, c.text);
    std::unique_ptr<FileEditorView> loaded = loadedAs<FileEditorView>(bytes);
    ASSERT_NE(loaded, nullptr) << c.name;
    EXPECT_EQ(textOf(*loaded), c.text) << c.name;
    EXPECT_TRUE(loaded->bufferValid) << c.name;
    EXPECT_EQ(std::string(loaded->fileName), name) << c.name;
    EXPECT_EQ(loaded->selectionStart, c.start) << c.name;
    EXPECT_EQ(loaded->selectionEnd, c.end) << c.name;
    EXPECT_EQ(loaded->storage().cursorOffset(), c.cursor) << c.name;
    EXPECT_FALSE(loaded->modified) << c.name;
    EXPECT_FALSE(loaded->autoIndent) << c.name;
    EXPECT_TRUE(invariantsHold(*loaded)) << c.name;
  }
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(EditorStreamsTest, ASelectionTurnedInsideOutIsNotTakenBack) {
  const std::string name = dir / "letter.txt";
  writeFile(name, "hello world");
  std::unique_ptr<FileEditorView> original(
      new FileEditorView(viewBounds(), nullptr, nullptr, nullptr, name));
  std::string bytes = stored(original.get());
  // The last 6 bytes are the three words. Both 8 and 3 lie inside the 11-byte text, so only their
  // order, start after end, can make the editor drop them.
  bytes.replace(bytes.size() - 6, 6, le16(8) + le16(3) + le16(8));
  std::unique_ptr<FileEditorView> loaded = loadedAs<FileEditorView>(bytes);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->selectionStart, 0);
  EXPECT_EQ(loaded->selectionEnd, 0);
  EXPECT_TRUE(invariantsHold(*loaded));
}

TEST_F(EditorStreamsTest, AFileEditorWithoutANameReadsNothing) {
  std::unique_ptr<FileEditorView> original(
      new FileEditorView(viewBounds(), nullptr, nullptr, nullptr, ""));
  std::unique_ptr<FileEditorView> loaded = loadedAs<FileEditorView>(stored(original.get()));
  ASSERT_NE(loaded, nullptr);
  // Having no name is not a failure: the editor gets its storage, holds no text and asks the user
  // nothing.
  EXPECT_TRUE(loaded->bufferValid);
  EXPECT_TRUE(loaded->fileName.empty());
  EXPECT_EQ(loaded->storage().textLength(), 0);
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(EditorStreamsTest, ANameLongerThanItsLengthByteIsNotStored) {
  // A path of 256 bytes: a cut one would name another file.
  std::string name = dir.path() + "/";
  // The path is filled up with n to exactly 256 bytes, one more than a length byte can say.
  name += std::string(256 - name.size(), 'n');
  std::unique_ptr<FileEditorView> editor(
      new FileEditorView(viewBounds(), nullptr, nullptr, nullptr, ""));
  // The name is set after construction, so the editor does not try to open the file.
  editor->fileName = name;
  EXPECT_EQ(storeObject(editor.get()).status, StreamStatus::BadLength);
  name.pop_back();
  editor->fileName = name;
  EXPECT_EQ(storeObject(editor.get()).status, StreamStatus::Ok) << "255 bytes fit";
}

TEST_F(EditorStreamsTest, ARefusedStreamNeverCreatesTheFileItNames) {
  const std::string name = dir / "new.txt";
  std::unique_ptr<FileEditorView> original(
      new FileEditorView(viewBounds(), nullptr, nullptr, nullptr, ""));
  // Constructing the editor with this name would already create the file, so the name is put in
  // afterwards.
  original->fileName = name;
  const std::string bytes = stored(original.get());
  const BufferAllocator& blocks = bufferAllocator();
  // The mark is taken while the original is alive and it stays alive to the comparison, so a
  // difference can only come from the refused loads.
  const std::size_t used = blocks.usedBytes();
  // Longer prefixes already contain the complete name. The file must therefore not be opened as
  // soon as the name is read.
  EXPECT_TRUE(everyPrefixRefused(bytes));
  // Here the record is whole but a byte follows it, so opening has to wait until the end of the
  // stream has been checked too.
  EXPECT_TRUE(refusedWith(bytes + "x", StreamStatus::ExtraBytes));
  EXPECT_EQ(blocks.usedBytes(), used) << "a text block was left behind";
  struct stat info {};
  EXPECT_NE(::stat(name.c_str(), &info), 0) << "the file was made";
  EXPECT_TRUE(dialogs.calls.empty());
  // The whole record opens the file as the editor does: a free name becomes an empty file.
  std::unique_ptr<FileEditorView> loaded = loadedAs<FileEditorView>(bytes);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->bufferValid);
  EXPECT_EQ(::stat(name.c_str(), &info), 0);
}

TEST_F(EditorStreamsTest, TheIndicatorIsStoredAsAPlainView) {
  std::unique_ptr<PositionIndicator> original(new PositionIndicator(Rect(2, 9, 16, 10)));
  // A position and a modified mark other than the defaults are set, so that storing either would
  // show in the size or in the loaded copy.
  original->setPosition({4, 7}, true);
  const std::string bytes = stored(original.get());
  ASSERT_EQ(bytes.size(), kTypeNumberSize + kViewRecordSize);
  EXPECT_EQ(bytes.substr(0, 2), le16(kStreamPositionIndicator));
  View plain(Rect(2, 9, 16, 10));
  // An indicator differs from a plain view in these fields, and they are part of the view record,
  // so they are made equal before the bytes are compared.
  plain.growMode = original->growMode;
  plain.options = original->options;
  plain.eventMask = original->eventMask;
  // The first 2 bytes are the type number, the one part that has to differ.
  EXPECT_EQ(bytes.substr(2), stored(&plain).substr(2));
  std::unique_ptr<PositionIndicator> loaded = loadedAs<PositionIndicator>(bytes);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->getBounds(), Rect(2, 9, 16, 10));
  EXPECT_EQ(loaded->growMode, GrowLoY | GrowHiY);
  EXPECT_EQ(loaded->position, Point{}) << "the position is not stored";
  EXPECT_FALSE(loaded->modifiedMark);
}

TEST_F(EditorStreamsTest, AnEditorNamingSiblingsOfOtherTypesIsRefused) {
  auto* editor = new EditorView(viewBounds(), nullptr, nullptr, nullptr, 100);
  EditorGroup held(editor);
  std::string bytes = stored(held.group.get());
  // The horizontal bar's reference names the indicator.
  const std::size_t hBarAt = bytes.size() - 2 - kEditorTailSize;
  // Each case starts again from the sound bytes, so one field is wrong at a time. From hBarAt, the
  // horizontal bar is at 0, the vertical at 2, the indicator at 4 and the capacity at 6.
  std::string wrong = bytes;
  // Number 3 is a real sibling, but no scroll bar, so checking that the number exists is not
  // enough.
  wrong.replace(hBarAt, 2, le16(3));
  EXPECT_TRUE(refusedWith(wrong, StreamStatus::BadReference));
  wrong = bytes;
  wrong.replace(hBarAt + 4, 2, le16(4));  // the indicator's names the editor itself
  EXPECT_TRUE(refusedWith(wrong, StreamStatus::BadReference));
  wrong = bytes;
  wrong.replace(hBarAt + 6, 2, le16(65521));  // a capacity above the largest text
  EXPECT_TRUE(refusedWith(wrong, StreamStatus::BadValue));
}

}  // namespace
}  // namespace quorlane::testing
