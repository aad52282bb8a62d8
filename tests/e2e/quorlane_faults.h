// What the fault tests of the built program check again and again: an error message shown and
// dismissed, no window left open, a text that stays changed after a failed save, and a clean
// end with the terminal given back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/e2e/quorlane_session.h"

namespace quorlane::testing {

// The error box's title, and the message for a file too large.
inline constexpr std::string_view kErrorTitle = " Ошибка ";
inline constexpr std::string_view kTooLarge = "Hе хватает памяти для выполнения опеpации";

// The text of the error box on the screen, its lines joined without the blanks (a long name is
// broken over lines anywhere); empty when no error box shows.
std::string errorBoxText(QuorlaneSession& s);
// CP866 bytes as the screen shows them, one glyph each (control bytes too), in UTF-8.
std::string glyphsOf(std::string_view cp866);
// How the program shows the file name `name` (bytes in the system's encoding) in a message.
std::string shownName(std::string_view name);
// The program's messages for the file `path`, as they show it.
std::string readError(std::string_view path);
std::string writeError(std::string_view path);
std::string createError(std::string_view path);
// Waits for the error box saying `message` (its blanks left out when compared), then closes it
// with Enter and waits until it has gone.
::testing::AssertionResult dismissesError(QuorlaneSession& s, std::string_view message);
// Whether the desktop shows no window: its rows are the background pattern alone.
bool showsNoWindow(QuorlaneSession& s);
// Saves with F2 and waits until the file `name` holds `bytes` and the modified mark has gone.
::testing::AssertionResult savesAs(QuorlaneSession& s, std::string_view name,
                                   std::string_view bytes);
// Saves under `name` through File, Save as, typing the name into the dialog.
void saveAsNamed(QuorlaneSession& s, std::string_view name);
// Waits for the program to end: it must end with status 0 and give the terminal back.
::testing::AssertionResult endsCleanly(QuorlaneSession& s);
// Ends the program with Alt-X, answering No when asked about a changed text: it must end with
// status 0 and give the terminal back.
::testing::AssertionResult leavesCleanly(QuorlaneSession& s);
// Ends the program with Alt-X, which must ask about a changed text, giving `answer` ("Alt-y" or
// "Alt-n"): it must end with status 0 and give the terminal back.
::testing::AssertionResult leavesAnswering(QuorlaneSession& s, std::string_view answer);

}  // namespace quorlane::testing
