// Find, replace and search again: the two scans, the whole-word test, the loop with its
// questions and messages, and the records the dialogs get and give back, through a hook that
// answers as a user would and keeps what it was asked.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_globals.h"
#include "editor/search_records.h"
#include "editor/text_scan.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/editor_screen.h"

namespace quorlane::testing {
namespace {

using EditorSearchFor = EditorTest;

// One question or message the editor put, with what came along.
struct Asked {
  std::uint16_t kind;
  std::string text;       // DlgFind, DlgReplace: the record's search text as given
  std::string newText;    // DlgReplace: its replacement text
  std::uint16_t options;  // DlgFind, DlgReplace: its options
  std::uint32_t where;    // DlgConfirmReplace: the packed screen position
};

// Answers the editor's dialogs: the find and replace dialogs through the given edits of their
// records, the replace question from a list of answers (then cancel), the messages with OK.
class SearchDialogs {
 public:
  explicit SearchDialogs(EditorGlobals& globals) {
    current_ = this;
    globals.EditorDialogHook = answer;
  }
  ~SearchDialogs() { current_ = nullptr; }
  SearchDialogs(const SearchDialogs&) = delete;
  SearchDialogs& operator=(const SearchDialogs&) = delete;

  std::function<std::uint16_t(FindRecord&)> find;
  std::function<std::uint16_t(ReplaceRecord&)> replace;
  std::deque<std::uint16_t> confirm;  // answers to the replace question, in turn
  std::function<void()> onConfirm;    // called as the question is put
  std::vector<Asked> asked;

  std::vector<std::uint16_t> kinds() const {
    std::vector<std::uint16_t> out;
    for (const Asked& a : asked) out.push_back(a.kind);
    return out;
  }

 private:
  static std::uint16_t answer(std::uint16_t kind, void* info) {
    SearchDialogs& self = *current_;
    Asked a{kind, {}, {}, 0, 0};
    std::uint16_t reply = CmdOk;
    if (kind == DlgFind) {
      auto& record = *static_cast<FindRecord*>(info);
      a.text = std::string(record.text.view());
      a.options = record.options;
      reply = self.find ? self.find(record) : CmdCancel;
    } else if (kind == DlgReplace) {
      auto& record = *static_cast<ReplaceRecord*>(info);
      a.text = std::string(record.text.view());
      a.newText = std::string(record.newText.view());
      a.options = record.options;
      reply = self.replace ? self.replace(record) : CmdCancel;
    } else if (kind == DlgConfirmReplace) {
      a.where = *static_cast<std::uint32_t*>(info);
      if (self.onConfirm) self.onConfirm();
      reply = CmdCancel;
      if (!self.confirm.empty()) {
        reply = self.confirm.front();
        self.confirm.pop_front();
      }
    }
    self.asked.push_back(a);
    return reply;
  }
  static inline SearchDialogs* current_ = nullptr;
};

// A find dialog that the user fills with `text` and `options` and accepts.
auto findWith(std::string text, std::uint16_t options) {
  return [text, options](FindRecord& r) -> std::uint16_t {
    r.text.assign(text);
    r.options = options;
    return CmdOk;
  };
}
auto replaceWith(std::string text, std::string newText, std::uint16_t options) {
  return [text, newText, options](ReplaceRecord& r) -> std::uint16_t {
    r.text.assign(text);
    r.newText.assign(newText);
    r.options = options;
    return CmdOk;
  };
}

TEST(EditorScans, FindTheFirstPlaceInEitherCaseMode) {
  constexpr std::uint16_t none = ScanNotFound;
  struct Case {
    std::string_view run, text;
    std::uint16_t exact, ignoreCase;
  };
  for (const Case& c : {
           Case{"aab", "ab", 1, 1},   // inside a failed partial match
           Case{"xyab", "ab", 2, 2},  // at the last place it fits
           Case{"AaBbAa", "ba", none, 3},
           Case{"say HeLLo", "hello", none, 4},
           Case{"ab", "abc", none, none},  // longer than the run
           Case{"", "a", none, none},
           Case{"abc", "", none, none},  // an empty text is never found
           // Cyrillic letters are compared exactly, even where the quick test lets them by.
           Case{"\xAF\xE0\xA8\xA2\xA5\xE2", "\x8F\xE0\xA8\xA2\xA5\xE2", none, none},
           Case{"x\x8F\xE0\xA8\xA2\xA5\xE2", "\x8F\xE0\xA8\xA2\xA5\xE2", 1, 1},
           // Bytes that differ only in bit 5 but are no letters stay different.
           Case{"`{", "@", none, none},
           Case{"`{", "[", none, none},
           Case{std::string_view("a\0b", 3), std::string_view("\0b", 2), 1, 1},
       }) {
    const auto length = static_cast<std::uint16_t>(c.run.size());
    EXPECT_EQ(scanExact(c.run.data(), length, c.text), c.exact) << c.run << " / " << c.text;
    EXPECT_EQ(scanIgnoreCase(c.run.data(), length, c.text), c.ignoreCase)
        << c.run << " / " << c.text;
  }
}

TEST_F(EditorSearchFor, SearchForLooksFromTheCursorOnAndSelectsWhatItFinds) {
  struct Case {
    std::string_view before, text;
    std::uint16_t options;
    std::string_view after;  // unchanged when not found
  };
  for (const Case& c : {
           Case{"|aab", "ab", 0, "a[ab]|"},
           Case{"|aab", "ab", SearchCaseSensitive, "a[ab]|"},
           Case{"|AaBbAa", "ba", SearchCaseSensitive, "|AaBbAa"},
           Case{"|say HeLLo", "hello", 0, "say [HeLLo]|"},
           // What begins at the cursor is found; what lies before it never is.
           Case{"ab|cab", "cab", 0, "ab[cab]|"},
           Case{"ab|c", "ab", 0, "ab|c"},
           Case{"x[ab]|ab", "ab", 0, "xab[ab]|"},
           // Whole words: Cyrillic letters, digits and the underscore glue words.
           Case{"|concatenate cat", "cat", SearchWholeWords, "concatenate [cat]|"},
           Case{"|\xAA\xAE\xE2\xA8\xAA \xAA\xAE\xE2", "\xAA\xAE\xE2", SearchWholeWords,
                "\xAA\xAE\xE2\xA8\xAA [\xAA\xAE\xE2]|"},
           Case{"|a_b", "a", SearchWholeWords, "|a_b"},
           Case{"|cat1 cat", "cat", SearchWholeWords, "cat1 [cat]|"},
           Case{"|a b", "a", SearchWholeWords, "[a]| b"},
           Case{"|b a", "a", SearchWholeWords, "b [a]|"},
           Case{"|x-a.", "a", SearchWholeWords, "x-[a]|."},
       }) {
    FixedEditor editor;
    put(editor, c.before);
    const MarkedText want = parseMarked(c.after);
    EXPECT_EQ(editor.searchFor(c.text, c.options), want.selStart != want.selEnd) << c.before;
    EXPECT_TRUE(holds(editor, c.after)) << c.before << " / " << c.text;
  }
}

TEST_F(EditorSearchFor, TheSearchStateStartsEmptyAskingBeforeReplacing) {
  EXPECT_EQ(globals.searchText, "");
  EXPECT_EQ(globals.replaceText, "");
  EXPECT_EQ(globals.searchOptions, SearchPromptReplace);
}

struct EditorSearch : EditorTest {
  FixedEditor editor{4096};
  SearchDialogs dialogs{globals};
};

TEST_F(EditorSearch, FindSelectsTheNextOccurrenceAndSearchAgainGoesOn) {
  put(editor, "|one two one two");
  dialogs.find = findWith("two", 0);
  editor.runFindDialog();
  EXPECT_TRUE(holds(editor, "one [two]| one two"));
  editor.searchAndReplace();
  EXPECT_TRUE(holds(editor, "one two one [two]|"));
  // Nothing after the last: said so, and the selection stays.
  editor.searchAndReplace();
  EXPECT_TRUE(holds(editor, "one two one [two]|"));
  EXPECT_EQ(dialogs.kinds(), (std::vector<std::uint16_t>{DlgFind, DlgNotFound}));
}

TEST_F(EditorSearch, TheFindDialogEditsOnlyItsBitsAndClearsReplacing) {
  globals.searchText = "old";
  globals.searchOptions = SearchPromptReplace | SearchReplaceAll | SearchDoReplace | 0x40;
  put(editor, "|a b");
  dialogs.find = [](FindRecord& r) -> std::uint16_t {
    r.text.assign("b");
    r.options = static_cast<std::uint16_t>(r.options | SearchWholeWords);
    return CmdOk;
  };
  editor.runFindDialog();
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].text, "old");
  EXPECT_EQ(dialogs.asked[0].options,
            SearchPromptReplace | SearchReplaceAll | SearchDoReplace | 0x40);
  EXPECT_EQ(globals.searchText, "b");
  EXPECT_EQ(globals.searchOptions,
            SearchPromptReplace | SearchReplaceAll | SearchWholeWords | 0x40);
  // A find stops at the first occurrence whatever SearchReplaceAll says.
  EXPECT_TRUE(holds(editor, "a [b]|"));
}

TEST_F(EditorSearch, CancellingADialogChangesNothing) {
  globals.searchText = "keep";
  globals.replaceText = "this";
  globals.searchOptions = SearchCaseSensitive | 0x80;
  put(editor, "|keep it");
  dialogs.find = [](FindRecord& r) -> std::uint16_t {
    r.text.assign("other");
    r.options = 0;
    return CmdCancel;
  };
  dialogs.replace = [](ReplaceRecord& r) -> std::uint16_t {
    r.text.assign("other");
    r.newText.assign("x");
    return CmdCancel;
  };
  editor.runFindDialog();
  editor.runReplaceDialog();
  EXPECT_EQ(globals.searchText, "keep");
  EXPECT_EQ(globals.replaceText, "this");
  EXPECT_EQ(globals.searchOptions, SearchCaseSensitive | 0x80);
  EXPECT_TRUE(holds(editor, "|keep it"));
  EXPECT_EQ(dialogs.kinds(), (std::vector<std::uint16_t>{DlgFind, DlgReplace}));
  EXPECT_EQ(dialogs.asked[1].newText, "this");
}

TEST_F(EditorSearch, ReplaceWithTheQuestionAsksAboutOneOccurrence) {
  put(editor, "|x x x");
  dialogs.replace = replaceWith("x", "yy", SearchPromptReplace);
  dialogs.confirm = {CmdNo};
  editor.runReplaceDialog();
  EXPECT_TRUE(holds(editor, "[x]| x x"));
  EXPECT_EQ(dialogs.kinds(), (std::vector<std::uint16_t>{DlgReplace, DlgConfirmReplace}));
  EXPECT_EQ(globals.searchOptions, SearchPromptReplace | SearchDoReplace);
  // Search again repeats the replace from the cursor: yes replaces the next one.
  dialogs.confirm = {CmdYes};
  editor.searchAndReplace();
  EXPECT_TRUE(holds(editor, "x yy| x"));
}

TEST_F(EditorSearch, ReplaceAllWithoutTheQuestionRunsSilentlyToTheEnd) {
  struct Case {
    std::string_view before, find, with, after;
  };
  for (const Case& c : {
           Case{"|a a a", "a", "aa", "aa aa aa|"},  // never searched again inside a replacement
           Case{"|a a a", "z", "aa", "|a a a"},     // nothing at all: no message either
           Case{"b |a a", "a", "", "b  |"},
           Case{"|AbAB", "ab", "-", "--|"},
       }) {
    put(editor, c.before);
    dialogs.asked.clear();
    dialogs.replace = replaceWith(std::string(c.find), std::string(c.with), SearchReplaceAll);
    editor.runReplaceDialog();
    EXPECT_TRUE(holds(editor, c.after)) << c.before << " " << c.find << "->" << c.with;
    EXPECT_EQ(dialogs.kinds(), (std::vector<std::uint16_t>{DlgReplace})) << c.before;
  }
}

TEST_F(EditorSearch, ReplaceAllWithTheQuestionFollowsEachAnswer) {
  put(editor, "|x x x x");
  dialogs.replace = replaceWith("x", "y", SearchPromptReplace | SearchReplaceAll);
  dialogs.confirm = {CmdNo, CmdYes, CmdCancel};
  editor.runReplaceDialog();
  // No skips the first, yes replaces the second, cancel stops with the third selected.
  EXPECT_TRUE(holds(editor, "x y [x]| x"));
  EXPECT_EQ(dialogs.kinds(), (std::vector<std::uint16_t>{DlgReplace, DlgConfirmReplace,
                                                         DlgConfirmReplace, DlgConfirmReplace}));
  // Search again goes on after the selection: the last is replaced, and the end of the text
  // says nothing.
  dialogs.asked.clear();
  dialogs.confirm = {CmdYes};
  editor.searchAndReplace();
  EXPECT_TRUE(holds(editor, "x y x y|"));
  EXPECT_EQ(dialogs.kinds(), (std::vector<std::uint16_t>{DlgConfirmReplace}));
}

TEST_F(EditorSearch, UndoAfterReplaceAllTakesBackTheLastReplacementOnly) {
  put(editor, "|a-a-a");
  dialogs.replace = replaceWith("a", "bc", SearchReplaceAll);
  editor.runReplaceDialog();
  EXPECT_TRUE(holds(editor, "bc-bc-bc|"));
  editor.undoLastChange();
  EXPECT_TRUE(holds(editor, "bc-bc-[a]|"));
}

TEST_F(EditorSearch, AnEmptySearchTextIsNeverFound) {
  put(editor, "|abc");
  for (const std::uint16_t options : {std::uint16_t{0}, SearchCaseSensitive}) {
    dialogs.asked.clear();
    dialogs.find = findWith("", options);
    editor.runFindDialog();
    EXPECT_TRUE(holds(editor, "|abc"));
    EXPECT_EQ(dialogs.kinds(), (std::vector<std::uint16_t>{DlgFind, DlgNotFound}));
  }
}

TEST_F(EditorSearch, ASearchTextOf80CharactersIsUsedWhole) {
  const std::string text(80, 'q');
  put(editor, "|" + std::string(79, 'q') + "x" + text);
  dialogs.find = [&](FindRecord& r) -> std::uint16_t {
    r.text.assign(text);
    return CmdOk;
  };
  editor.runFindDialog();
  EXPECT_EQ(globals.searchText, text);
  EXPECT_EQ(editor.selectionStart, 80);
  EXPECT_EQ(editor.selectionEnd, 160);
  // A record whose length byte says more keeps to its 80 characters.
  dialogs.find = [](FindRecord& r) -> std::uint16_t {
    std::memset(r.text.chars, 'w', sizeof r.text.chars);
    r.text.length = 200;
    return CmdOk;
  };
  editor.runFindDialog();
  EXPECT_EQ(globals.searchText, std::string(80, 'w'));
}

TEST_F(EditorSearch, AReplacementThatDoesNotFitIsRefusedOnceAndTheLoopEnds) {
  // 3 bytes of room; a replacement needs its 2 bytes beside the 1 it keeps for undo, and the
  // kept byte is let go when the cursor moves on: two fit, the third does not.
  FixedEditor tight(24);
  put(tight, "|a a a a a a a a a a a");
  dialogs.replace = replaceWith("a", "bb", SearchReplaceAll);
  tight.runReplaceDialog();
  // The occurrence that did not fit stays selected, and no other is tried.
  EXPECT_TRUE(holds(tight, "bb bb [a]| a a a a a a a a"));
  EXPECT_EQ(dialogs.kinds(), (std::vector<std::uint16_t>{DlgReplace, DlgOutOfMemory}));
  EXPECT_TRUE(invariantsHold(tight));
}

TEST_F(EditorSearch, WithTheDefaultHookFindAndReplaceDoNothing) {
  globals.EditorDialogHook = defaultEditorDialog;
  globals.searchText = "a";
  globals.searchOptions = SearchPromptReplace | SearchDoReplace | SearchReplaceAll;
  put(editor, "|aaa");
  editor.runFindDialog();
  editor.runReplaceDialog();
  EXPECT_TRUE(holds(editor, "|aaa"));
  // Search again finds, and the question (answered with cancel) ends the loop.
  editor.searchAndReplace();
  EXPECT_TRUE(holds(editor, "[a]|aa"));
}

TEST(EditorSearchOnScreen, TheQuestionIsToldWhereTheCursorIsWithTheFindingDrawnSelected) {
  EditorScreen screen;
  SearchDialogs dialogs{screen.globals};
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line\r\n";
  put(*screen.editor, "|" + text + "  target\r\n" + text);
  dialogs.replace = replaceWith("target", "t", SearchPromptReplace);
  bool drawn = false;
  dialogs.onConfirm = [&] {
    drawn = screenShows(screen.harness.terminal.screen(), 1, 7, {{"  target ", "nnssssssn"}},
                        {{'n', 0x17}, {'s', 0x71}});
  };
  dialogs.confirm = {CmdNo};
  screen.editor->runReplaceDialog();
  EXPECT_TRUE(drawn);
  // Line 40 came into view in the middle row (view row 5, screen row 7), the cursor after the
  // occurrence (column 8, screen column 9).
  ASSERT_EQ(dialogs.asked.size(), 2u);
  EXPECT_EQ(packedColumn(dialogs.asked[1].where), 9);
  EXPECT_EQ(packedRow(dialogs.asked[1].where), 7);
}

TEST(EditorSearchOnScreen, AReplaceAllWithoutTheQuestionShowsWhereItEnded) {
  EditorScreen screen;
  SearchDialogs dialogs{screen.globals};
  put(*screen.editor, "|a-a\r\na");
  dialogs.replace = [&](ReplaceRecord& r) -> std::uint16_t {
    r.text.assign("a");
    r.newText.assign("bb");
    r.options = SearchReplaceAll;
    return CmdOk;
  };
  screen.shown();
  screen.editor->runReplaceDialog();
  EXPECT_EQ(screen.editor->lockDepth, 0);
  EXPECT_TRUE(
      screenShows(screen.shown(), 1, 2, {{"bb-bb ", "nnnnnn"}, {"bb ", "nnn"}}, {{'n', 0x17}}));
  EXPECT_EQ(screen.harness.terminal.shownCursor().x, 3);
  EXPECT_EQ(screen.harness.terminal.shownCursor().y, 3);
}

TEST(EditorSearchRecords, TheRecordsAreLaidOutForTheDialogControls) {
  FindRecord find;
  find.text.assign("abc");
  find.options = 0x1234;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&find);
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(bytes[1], 'a');
  EXPECT_EQ(bytes[81] | bytes[82] << 8, 0x1234);
  ReplaceRecord replace;
  replace.newText.assign(std::string(90, 'z'));
  replace.options = 0x0102;
  const auto* r = reinterpret_cast<const unsigned char*>(&replace);
  EXPECT_EQ(r[81], 80);  // cut to 80 characters
  EXPECT_EQ(r[82], 'z');
  EXPECT_EQ(r[162] | r[163] << 8, 0x0102);
}

}  // namespace
}  // namespace quorlane::testing
