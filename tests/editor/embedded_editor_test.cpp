// The embedded editor: its data record (length, the text in order, zeros), the record taken
// back, the dialog's colours, and the Tab key left to the dialog.
#include "editor/embedded_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/dialogs/dialog.h"
#include "tests/editor/editor_fixture.h"
#include "tests/framework/framework_fixture.h"

namespace quorlane::testing {
namespace {

EmbeddedEditor* makeEditor(const Rect& bounds, std::uint16_t storage) {
  return new EmbeddedEditor(bounds, nullptr, nullptr, nullptr, storage);
}

// A record of `storage` + 2 bytes: the length, then `text`, then zeros.
std::vector<char> recordOf(std::uint16_t length, const std::string& text, std::uint16_t storage) {
  std::vector<char> record(storage + 2u, '\0');
  std::memcpy(record.data(), &length, 2);
  std::memcpy(record.data() + 2, text.data(), std::min<std::size_t>(text.size(), storage));
  return record;
}

TEST_F(EditorTest, EmbeddedGetDataGivesTheTextInOrderThenZeros) {
  const std::unique_ptr<EmbeddedEditor> editor(makeEditor(viewBounds(), 4096));
  load(*editor, "0123456789");
  for (const int cursor : {0, 4, 10}) {
    editor->setCursor(static_cast<std::uint16_t>(cursor), 0);
    ASSERT_EQ(editor->dataSize(), 4098u);
    std::vector<char> record(editor->dataSize(), 'F');
    editor->getData(record.data());
    EXPECT_EQ(record, recordOf(10, "0123456789", 4096)) << cursor;
  }
}

TEST_F(EditorTest, EmbeddedSetDataTakesTheRecordAsTheWholeText) {
  const std::unique_ptr<EmbeddedEditor> editor(makeEditor(viewBounds(), 16));
  load(*editor, "old");
  editor->insertText("x", 1, false);
  const struct {
    std::uint16_t length;
    std::string text;
    std::string taken;
  } cases[] = {
      {5, "a\r\nbc", "a\r\nbc"},
      {0, "", ""},
      {16, "0123456789abcdef", "0123456789abcdef"},
      // A length past the storage takes what the storage holds.
      {40, "0123456789abcdefXYZ", "0123456789abcdef"},
  };
  for (const auto& c : cases) {
    const std::vector<char> record = recordOf(c.length, c.text, 16);
    editor->setData(record.data());
    EXPECT_EQ(textOf(*editor), c.taken) << c.length;
    EXPECT_FALSE(editor->modified) << c.length;
    EXPECT_EQ(editor->storage().cursorOffset(), 0) << c.length;
    EXPECT_TRUE(invariantsHold(*editor)) << c.length;
  }
}

// The editors share the harness's program state.
class EmbeddedEditorInADialog : public ::testing::Test, public FrameworkHarness {};

TEST_F(EmbeddedEditorInADialog, TabMovesTheFocusAndColoursAreTheDialogs) {
  auto* dialog = new Dialog(Rect(0, 0, 40, 12), "t");
  EmbeddedEditor* first = makeEditor(Rect(1, 1, 20, 5), 64);
  EmbeddedEditor* second = makeEditor(Rect(1, 6, 20, 10), 64);
  dialog->insert(first);
  dialog->insert(second);
  first->select();
  app.desktop->insert(dialog);
  load(*first, "text");
  key(kKeyTab);
  EXPECT_EQ(dialog->current, second);
  EXPECT_EQ(textOf(*first), "text");
  EXPECT_FALSE(first->modified);

  EXPECT_EQ(first->mapColor(1), dialog->mapColor(26));
  EXPECT_EQ(first->mapColor(2), dialog->mapColor(27));
  EXPECT_NE(first->mapColor(1), first->mapColor(2));
}

}  // namespace
}  // namespace quorlane::testing
