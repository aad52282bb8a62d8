// What the fault tests of the built program check again and again: an error message shown and
// dismissed, no window left open, a text that stays changed after a failed save, and a clean
// end with the terminal given back.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "tests/e2e/quorlane_session.h"

namespace quorlane::testing {

// The error box's title, and the program's file messages (their fixed parts).
inline constexpr std::string_view kErrorTitle = " Ошибка ";
inline constexpr std::string_view kReadError = "Ошибка чтения";
inline constexpr std::string_view kWriteError = "Ошибка записи";
inline constexpr std::string_view kCreateError = "Ошибка создания";
inline constexpr std::string_view kTooLarge = "Hе хватает памяти";

// Waits for the error box with each of `texts` in it, then closes it with Enter and waits until
// it has gone.
::testing::AssertionResult dismissesError(QuorlaneSession& s,
                                          std::initializer_list<std::string_view> texts);
// Whether the desktop shows no window: its rows are the background pattern alone.
bool showsNoWindow(QuorlaneSession& s);
// Saves with F2 and waits until the file `name` holds `bytes` and the modified mark has gone.
::testing::AssertionResult savesAs(QuorlaneSession& s, std::string_view name,
                                   std::string_view bytes);
// Saves under `name` through File, Save as, typing the name into the dialog.
void saveAsNamed(QuorlaneSession& s, std::string_view name);
// Ends the program with Alt-X, answering No when asked about a changed text: it must end with
// status 0 and give the terminal back.
::testing::AssertionResult leavesCleanly(QuorlaneSession& s);

}  // namespace quorlane::testing
