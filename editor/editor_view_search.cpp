// Find, replace and search again, over the search state all editors share. A search runs from
// the cursor to the end of the text and never wraps; the bytes from the cursor on lie behind the
// gap in one run, so they are scanned in place.
#include <algorithm>

#include "editor/editor_dialog_hook.h"
#include "editor/editor_globals.h"
#include "editor/editor_view.h"
#include "editor/search_records.h"
#include "editor/text_scan.h"
#include "editor/word_chars.h"
#include "framework/core/commands.h"

namespace quorlane {

namespace {

// The longest text the scans take.
constexpr std::size_t kScanTextMax = 255;

// The first 80 characters of `text`, as the search state keeps them.
std::string capped(std::string_view text) {
  return std::string(text.substr(0, std::min(text.size(), kSearchTextMax)));
}

}  // namespace

bool EditorView::searchFor(std::string_view text, std::uint16_t flags) {
  text = text.substr(0, std::min(text.size(), kScanTextMax));
  const bool exact = (flags & SearchCaseSensitive) != 0;
  const std::uint16_t textLength = storage_.textLength();
  std::uint16_t start = storage_.cursorOffset();
  for (;;) {
    // `start` never lies before the cursor, so its bytes all follow the gap.
    const std::string_view run = storage_.runs(start, textLength)[1];
    const auto length = static_cast<std::uint16_t>(run.size());
    const std::uint16_t at =
        exact ? scanExact(run.data(), length, text) : scanIgnoreCase(run.data(), length, text);
    if (at == ScanNotFound) return false;
    const auto found = static_cast<std::uint16_t>(start + at);
    const auto end = static_cast<std::uint16_t>(found + text.size());
    // A whole word has no word character on either side; the ends of the text count as none.
    if ((flags & SearchWholeWords) &&
        ((found > 0 && isWordChar(storage_.charAt(static_cast<std::uint16_t>(found - 1)))) ||
         (end != textLength && isWordChar(storage_.charAt(end))))) {
      start = static_cast<std::uint16_t>(found + 1);
      continue;
    }
    beginUpdate();
    setSelection(found, end, false);
    keepCursorVisible(!isCursorVisible());
    endUpdate();
    return true;
  }
}

void EditorView::searchAndReplace() {
  EditorGlobals& globals = editorGlobals();
  // A replace-all that asks nothing shows only where it ends: drawing each step would cost a
  // redraw of the view per occurrence for pictures no one can see.
  constexpr std::uint16_t kSilent = SearchDoReplace | SearchReplaceAll;
  const bool silent = (globals.searchOptions & (kSilent | SearchPromptReplace)) == kSilent;
  if (silent) beginUpdate();
  std::uint16_t reply = CmdCancel;
  std::uint16_t flags = 0;
  do {
    reply = CmdCancel;
    flags = globals.searchOptions;
    const bool replacing = (flags & SearchDoReplace) != 0;
    const bool found = searchFor(globals.searchText, flags);
    // A find stops at the first occurrence, whatever SearchReplaceAll says.
    if (found && replacing) {
      reply = CmdYes;
      if (flags & SearchPromptReplace) {
        // The occurrence is drawn selected; the question is placed to leave the cursor's row
        // free, so it is given the cursor's place on the screen.
        const Point where = makeGlobal({cursorPos.x - scrollPos.x, cursorPos.y - scrollPos.y});
        std::uint32_t packed = packScreenPosition(where.x, where.y);
        reply = globals.EditorDialogHook(DlgConfirmReplace, &packed);
      }
      if (reply == CmdYes) {
        beginUpdate();
        const bool replaced =
            insertText(globals.replaceText.data(),
                       static_cast<std::uint16_t>(globals.replaceText.size()), false);
        keepCursorVisible(false);
        endUpdate();
        // The replacement did not fit, and has said so. Nothing the loop goes on to can fit
        // either (the text stays as it is), so it ends here, the occurrence selected again,
        // rather than repeat the message for every occurrence left.
        if (!replaced) {
          setSelection(selectionStart, storage_.cursorOffset(), false);
          reply = CmdCancel;
        }
      }
    } else if (!found && !(replacing && (flags & SearchReplaceAll))) {
      globals.EditorDialogHook(DlgNotFound, nullptr);
    }
    // The next search starts at the cursor, after the replacement or the skipped occurrence,
    // so the loop always moves forward.
  } while (reply != CmdCancel && (flags & SearchReplaceAll));
  if (silent) endUpdate();
}

void EditorView::runFindDialog() {
  EditorGlobals& globals = editorGlobals();
  FindRecord record;
  record.text.assign(globals.searchText);
  record.options = globals.searchOptions;
  if (globals.EditorDialogHook(DlgFind, &record) == CmdCancel) return;
  globals.searchText = capped(record.text.view());
  globals.searchOptions = static_cast<std::uint16_t>(record.options & ~SearchDoReplace);
  searchAndReplace();
}

void EditorView::runReplaceDialog() {
  EditorGlobals& globals = editorGlobals();
  ReplaceRecord record;
  record.text.assign(globals.searchText);
  record.newText.assign(globals.replaceText);
  record.options = globals.searchOptions;
  if (globals.EditorDialogHook(DlgReplace, &record) == CmdCancel) return;
  globals.searchText = capped(record.text.view());
  globals.replaceText = capped(record.newText.view());
  globals.searchOptions = static_cast<std::uint16_t>(record.options | SearchDoReplace);
  searchAndReplace();
}

}  // namespace quorlane
