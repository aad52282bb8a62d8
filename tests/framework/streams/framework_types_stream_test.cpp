// The framework's types through a stream: the view record byte for byte, groups keeping the
// order of their subviews and their current one, a dialog of every stored control drawn the
// same from its loaded copy, and references between siblings bound to the loaded siblings.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/controls/button.h"
#include "framework/controls/check_boxes.h"
#include "framework/controls/input_line.h"
#include "framework/controls/label.h"
#include "framework/controls/scroll_bar.h"
#include "framework/controls/static_text.h"
#include "framework/core/commands.h"
#include "framework/dialogs/dialog.h"
#include "framework/streams/framework_stream_types.h"
#include "framework/windows/background.h"
#include "framework/windows/desktop.h"
#include "framework/windows/frame.h"
#include "system/cp866.h"
#include "tests/framework/framework_fixture.h"
#include "tests/framework/streams/stream_test_support.h"

namespace quorlane::testing {
namespace {

// Each test stores a view tree to a byte string, loads a second tree from it and compares the two,
// so a fault in either direction shows up. The order that subviews() gives runs from front to
// back, while the stream holds the rearmost subview first, so the positions in the byte checks run
// opposite to the indices used on loaded groups.
class FrameworkTypesStreamTest : public FrameworkFixture {
 protected:
  // Runs before each test, so the types are known to the stream before the first view is stored or
  // loaded.
  void SetUp() override { registerFrameworkStreamTypes(); }

  // Shows `view` on the desktop and returns the screen it makes.
  ScreenBuffer screenWith(View* view) {
    // The view stays inserted after the return, so the caller has to destroy it through the
    // desktop or give up its own ownership.
    app.desktop->insert(view);
    app.flushScreen();
    // Returned by value, so a later flush does not alter a screen kept for comparison.
    return terminal.shown();
  }
};

TEST_F(FrameworkTypesStreamTest, TheViewRecordHoldsWhatAViewIsRebuiltFrom) {
  View view(Rect(1, 2, 30, 12));
  view.cursor = {3, 4};
  view.growMode = GrowHiX | GrowHiY;
  view.dragMode = DragMove | DragLimitLoY;
  view.helpCtx = 0x1234;
  // Five state bits are set but only two are expected back: active, selected and focused describe
  // a view's place in a running program and are not kept.
  view.state = StateVisible | StateShadow | StateActive | StateSelected | StateFocused;
  view.options = OptionSelectable | OptionTopSelect | OptionCenterX;
  view.eventMask = 0x0311;
  const std::string bytes = stored(&view);
  // Numbers wider than a byte are stored low byte first, so the help context 0x1234 appears as 34
  // 12. The bounds are the two corners, not a corner and a size: 30 and 12 are the right and
  // bottom edges.
  EXPECT_EQ(bytes, le16(kStreamView) + byteString({1,    0,    2, 0, 30, 0, 12, 0,  // bounds
                                                   3,    0,    4, 0,                // cursor
                                                   0x0C, 0x21,     // grow and drag modes
                                                   0x34, 0x12,     // help context
                                                   0x09, 0x00,     // visible and shadowed only
                                                   0x03, 0x01,     // options
                                                   0x11, 0x03}));  // event mask
  std::unique_ptr<View> loaded = loadedAs<View>(bytes);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->getBounds(), view.getBounds());
  EXPECT_EQ(loaded->cursor, view.cursor);
  EXPECT_EQ(loaded->growMode, view.growMode);
  EXPECT_EQ(loaded->dragMode, view.dragMode);
  EXPECT_EQ(loaded->helpCtx, view.helpCtx);
  EXPECT_EQ(loaded->state, StateVisible | StateShadow);
  EXPECT_EQ(loaded->options, view.options);
  EXPECT_EQ(loaded->eventMask, view.eventMask);
}

TEST_F(FrameworkTypesStreamTest, AGroupKeepsItsSubviewsInOrderAndItsCurrentOne) {
  Group group(Rect(0, 0, 40, 10));
  auto* back = new Background(Rect(0, 0, 40, 10), 0xB1);
  auto* bar = new ScrollBar(Rect(39, 0, 40, 10));
  bar->setParams(7, 2, 30, 5, 2);
  auto* first = new View(Rect(1, 1, 5, 2));
  first->options |= OptionSelectable;
  auto* second = new View(Rect(1, 2, 5, 3));
  second->options |= OptionSelectable;
  // The casts give the braced list a single element type; with mixed pointer types the loop would
  // not compile.
  for (View* v : {static_cast<View*>(back), static_cast<View*>(bar), first, second})
    group.insert(v);
  // Makes the current view differ from the frontmost one, which is second, so a loader that simply
  // picked the front view would fail.
  group.setCurrent(first);
  const std::string bytes = stored(&group);
  // The count, then the back subview first; the current one is the third stored.
  const std::size_t subviews = kTypeNumberSize + kViewRecordSize;
  EXPECT_EQ(bytes.substr(subviews, 4), le16(4) + le16(kStreamBackground));
  // The position counts from 1 in stored order: back is 1, bar 2, first 3 and second 4.
  EXPECT_EQ(bytes.substr(bytes.size() - 2), le16(3));

  std::unique_ptr<Group> loaded = loadedAs<Group>(bytes);
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->subviews().size(), 4u);
  auto* loadedBack = dynamic_cast<Background*>(loaded->last());
  // Front to back the loaded group reads second, first, bar, back, so the bar is at index 2 and
  // the current view at index 1.
  auto* loadedBar = dynamic_cast<ScrollBar*>(loaded->subviews()[2]);
  ASSERT_NE(loadedBack, nullptr);
  ASSERT_NE(loadedBar, nullptr);
  EXPECT_EQ(loadedBack->pattern, 0xB1);
  EXPECT_EQ((std::vector<int>{loadedBar->value, loadedBar->minVal, loadedBar->maxVal,
                              loadedBar->pageStep, loadedBar->arrowStep}),
            (std::vector<int>{7, 2, 30, 5, 2}));
  EXPECT_EQ(loaded->current, loaded->subviews()[1]);
  EXPECT_EQ(loaded->current->getBounds(), first->getBounds());
  // The view record leaves the selected bit out, so loading has to set it again on the current
  // view.
  EXPECT_TRUE(loaded->current->getState(StateSelected));
}

TEST_F(FrameworkTypesStreamTest, ACentredSubviewComesBackWhereItWasNotWhereCentringPutsIt) {
  Group group(Rect(0, 0, 40, 10));
  auto* note = new View(Rect(0, 0, 4, 1));
  note->options |= OptionCentered;
  group.insert(note);
  // Centring halves the free room and rounds down: (40 - 4) / 2 = 18 across and (10 - 1) / 2 = 4
  // down.
  ASSERT_EQ(note->getBounds(), Rect(18, 4, 22, 5));
  // Moved since (as a resized group leaves it), it is stored where it stands.
  note->locate(Rect(2, 1, 6, 2));
  std::unique_ptr<Group> loaded = loadedAs<Group>(stored(&group));
  ASSERT_NE(loaded, nullptr);
  // Centring applied again during loading would give (18, 4) here instead of (2, 1).
  EXPECT_EQ(loaded->first()->getBounds(), Rect(2, 1, 6, 2));
  // The centring options themselves survive, although they did not move the view on loading.
  EXPECT_EQ(loaded->first()->options, note->options);
}

TEST_F(FrameworkTypesStreamTest, ALoadedDialogDrawsTheSameScreenAsTheOriginal) {
  Dialog* original = sampleDialog();
  const ScreenBuffer before = screenWith(original);
  // Taken while the original is still on the desktop, since the cursor belongs to the screen and
  // not to the stored bytes.
  const CursorState cursorBefore = terminal.shownCursor();
  const std::string bytes = stored(original);
  // The original has to go first, so that the second screen is made by the loaded copy alone.
  app.desktop->destroy(original);
  app.flushScreen();

  std::unique_ptr<Dialog> loaded = loadedAs<Dialog>(bytes);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(sameScreen(before, screenWith(loaded.get())));
  EXPECT_EQ(terminal.shownCursor(), cursorBefore);
  // The desktop has held the dialog since screenWith, so the smart pointer must let go or it would
  // delete a view still inserted there.
  Dialog* shown = loaded.release();
  EXPECT_EQ(shown->title, "Образец"_cp866);
  EXPECT_EQ(shown->flags, WindowMove | WindowClose);
  EXPECT_EQ(shown->colors, WindowColors::Gray);
  // The frame is reached both as a subview and through its own pointer; both must lead to the same
  // loaded object, the rearmost one.
  EXPECT_EQ(shown->frame, shown->last());
  EXPECT_TRUE(shown->valid(CmdValidityCheck));
}

TEST_F(FrameworkTypesStreamTest, TheControlsComeBackWithTheirValues) {
  std::unique_ptr<Dialog> original(sampleDialog());
  std::unique_ptr<Dialog> loaded = loadedAs<Dialog>(stored(original.get()));
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->subviews().size(), original->subviews().size());
  const auto& views = loaded->subviews();
  auto* bar = dynamic_cast<ScrollBar*>(views[0]);
  auto* button = dynamic_cast<Button*>(views[1]);
  auto* boxes = dynamic_cast<CheckBoxes*>(views[2]);
  auto* label = dynamic_cast<Label*>(views[3]);
  auto* line = dynamic_cast<InputLine*>(views[4]);
  auto* text = dynamic_cast<StaticText*>(views[5]);
  // Stops the test if a cast failed, because the checks below dereference these pointers.
  ASSERT_TRUE(bar && button && boxes && label && line && text);
  EXPECT_EQ(bar->value, 5);
  EXPECT_EQ(button->title, "O~K~");
  EXPECT_EQ(button->command, CmdOk);
  EXPECT_EQ(button->flags, ButtonDefault);
  EXPECT_TRUE(button->amDefault);
  EXPECT_EQ(boxes->value, 2);
  EXPECT_EQ(std::vector<std::string>(boxes->strings.begin(), boxes->strings.end()),
            (std::vector<std::string>{"~O~ne", "~T~wo"}));
  EXPECT_EQ(label->text, "~N~ame");
  EXPECT_EQ(label->link, line) << "the label names the loaded input line";
  EXPECT_EQ(line->data, "some text");
  EXPECT_EQ(line->maxLen, 40);
  // The cursor, scroll and selection positions are compared with the original's, so the test does
  // not depend on what the sample dialog sets them to.
  const auto* originalLine = dynamic_cast<InputLine*>(original->subviews()[4]);
  EXPECT_EQ((std::vector<int>{line->curPos, line->firstPos, line->selStart, line->selEnd}),
            (std::vector<int>{originalLine->curPos, originalLine->firstPos, originalLine->selStart,
                              originalLine->selEnd}));
  EXPECT_EQ(text->text, "\x03Строка текста"_cp866);
  EXPECT_EQ(loaded->current, line);
}

TEST_F(FrameworkTypesStreamTest, AViewOutsideTheStoredGroupIsStoredAsNone) {
  std::unique_ptr<Dialog> dialog(sampleDialog());
  auto* label = dynamic_cast<Label*>(dialog->subviews()[3]);
  ASSERT_NE(label, nullptr);
  ASSERT_NE(label->link, nullptr);
  // Stored alone, the label's input line is not in the stream.
  const std::string bytes = stored(label);
  // A reference to a view that is not in the stream is written as 0, here in the last two bytes of
  // the label's record, and loads as null.
  EXPECT_EQ(bytes.substr(bytes.size() - 2), le16(0));
  std::unique_ptr<Label> loaded = loadedAs<Label>(bytes);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->link, nullptr);
}

TEST_F(FrameworkTypesStreamTest, ADesktopComesBackWithItsBackgroundAndWindows) {
  Desktop desktop(Rect(0, 0, 60, 20));
  auto* window = new Window(Rect(2, 2, 30, 12), "Окно"_cp866, 3);
  // Differs from the window's bounds, so a loader that filled it from the bounds would be noticed.
  window->zoomRect = Rect(1, 1, 20, 10);
  desktop.insert(window);
  std::unique_ptr<Desktop> loaded = loadedAs<Desktop>(stored(&desktop));
  ASSERT_NE(loaded, nullptr);
  // The background and the window; a background made anew beside the stored one would bring the
  // count to three.
  ASSERT_EQ(loaded->subviews().size(), 2u);
  EXPECT_EQ(loaded->background, loaded->last());
  auto* loadedWindow = dynamic_cast<Window*>(loaded->first());
  ASSERT_NE(loadedWindow, nullptr);
  EXPECT_EQ(loadedWindow->title, "Окно"_cp866);
  EXPECT_EQ(loadedWindow->number, 3);
  EXPECT_EQ(loadedWindow->zoomRect, Rect(1, 1, 20, 10));
  ASSERT_NE(loadedWindow->frame, nullptr);
  // The link upwards must also lead to the loaded window, not just the window's pointer down to
  // its frame.
  EXPECT_EQ(loadedWindow->frame->owner, loadedWindow);
}

}  // namespace
}  // namespace quorlane::testing
