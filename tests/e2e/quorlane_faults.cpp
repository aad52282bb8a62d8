// The fault tests' shared checks, each waiting on the screen, never on time alone.
#include "tests/e2e/quorlane_faults.h"

#include <cstdint>
#include <optional>

#include "system/cp866.h"
#include "tests/e2e/virtual_screen.h"

namespace quorlane::testing {

namespace {

// Holds the steps and expected texts that tests share for error messages, saving and leaving the
// program. readError, writeError and createError build a message as the screen should show it, and
// dismissesError looks for such a text in what errorBoxText reads from the box. Both sides lose
// their blanks first, so padding and line breaks inside the box do not matter. The functions for
// leaving all finish in endsCleanly.
std::string withoutBlanks(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    if (c != ' ') kept += c;
  }
  return kept;
}

}  // namespace

// Gives an empty string while the title or a corner of the top edge is not on the screen, so a
// waiting caller simply looks again. A message wrapped as "Ошибка записи" and "a.txt." comes back
// as "Ошибказаписиa.txt.".
std::string errorBoxText(QuorlaneSession& s) {
  const std::optional<Point> title = s.find(kErrorTitle);
  if (!title) return {};
  // The box's left edge: the corner on the title's row.
  const std::u32string top = textAt(s.screen(), 0, title->y, s.screen().columns());
  const std::size_t left = top.rfind(U'╔', static_cast<std::size_t>(title->x));
  const std::size_t right = top.find(U'╗', static_cast<std::size_t>(title->x));
  if (left == std::u32string::npos || right == std::u32string::npos) return {};
  std::string text;
  for (int y = title->y + 1; y < s.screen().rows(); ++y) {
    if (textAt(s.screen(), static_cast<int>(left), y, 1) == U"╚") break;
    // Takes only the cells between the edges: with left 10 and right 50 it reads 39 columns from
    // column 11.
    text +=
        textAtUtf8(s.screen(), static_cast<int>(left) + 1, y, static_cast<int>(right - left) - 1);
  }
  return withoutBlanks(text);
}

std::string glyphsOf(std::string_view cp866) {
  std::string utf8;
  // Where plain char is signed, byte 0x8F is -113 and would index before the table without the
  // cast.
  for (const char byte : cp866) appendUtf8(utf8, kCp866Glyphs[static_cast<std::uint8_t>(byte)]);
  return utf8;
}

std::string shownName(std::string_view name) {
  return glyphsOf(utf8ToCp866(name, '?'));
}

std::string readError(std::string_view path) {
  return "Ошибка чтения " + shownName(path) + ".";
}

std::string writeError(std::string_view path) {
  return "Ошибка записи " + shownName(path) + ".";
}

std::string createError(std::string_view path) {
  return "Ошибка создания " + shownName(path) + ".";
}

::testing::AssertionResult dismissesError(QuorlaneSession& s, std::string_view message) {
  const std::string wanted = withoutBlanks(message);
  if (!s.waitFor([&] { return errorBoxText(s).find(wanted) != std::string::npos; }))
    return ::testing::AssertionFailure() << "no message " << message << ":\n" << dump(s.screen());
  s.press("Enter");
  if (!s.waitForNoText(kErrorTitle))
    return ::testing::AssertionFailure() << "the message stays:\n" << dump(s.screen());
  return ::testing::AssertionSuccess();
}

// Looks once and does not wait, so a caller whose screen may still change has to wait around it.
// The first and last rows are left out of the check.
bool showsNoWindow(QuorlaneSession& s) {
  const std::u32string background(static_cast<std::size_t>(s.screen().columns()), U'\u2591');
  for (int y = 1; y < s.screen().rows() - 1; ++y) {
    if (textAt(s.screen(), 0, y, s.screen().columns()) != background) return false;
  }
  return true;
}

::testing::AssertionResult savesAs(QuorlaneSession& s, std::string_view name,
                                   std::string_view bytes) {
  s.press("F2");
  if (!s.waitFor([&] { return s.readFile(name) == bytes && !s.showsModifiedMark(); }))
    return ::testing::AssertionFailure()
           << "not saved; the file holds " << ::testing::PrintToString(s.readFile(name)) << "\n"
           << dump(s.screen());
  return ::testing::AssertionSuccess();
}

// A failed wait is recorded but does not stop the key presses, and nothing is waited for after the
// last Enter: the caller has to wait for the outcome.
void saveAsNamed(QuorlaneSession& s, std::string_view name) {
  s.press("Alt-f");
  EXPECT_TRUE(s.waitForText("Save as...")) << dump(s.screen());
  s.press("a");
  EXPECT_TRUE(s.waitForText(" Сохpанить под именем ")) << dump(s.screen());
  // The name in the dialog is selected, so that what is typed replaces it.
  s.type(name);
  s.press("Enter");
}

::testing::AssertionResult endsCleanly(QuorlaneSession& s) {
  const std::optional<int> status = s.waitExit();
  if (!status) return ::testing::AssertionFailure() << "still running:\n" << dump(s.screen());
  if (!exitedWith(*status, 0)) return ::testing::AssertionFailure() << describeStatus(*status);
  return s.terminalGivenBack();
}

::testing::AssertionResult leavesCleanly(QuorlaneSession& s) {
  s.press("Alt-x");
  // A changed text is asked about; the answer No lets it go.
  (void)s.waitFor([&] { return s.shows("Сохpанить?") || !s.screen().alternateScreen(); });
  // If the wait ran out with neither in sight, no answer is sent and endsCleanly reports a program
  // that is still running.
  if (s.shows("Сохpанить?")) s.press("Alt-n");
  return endsCleanly(s);
}

::testing::AssertionResult leavesAnswering(QuorlaneSession& s, std::string_view answer) {
  s.press("Alt-x");
  if (!s.waitForText("Сохpанить?"))
    return ::testing::AssertionFailure() << "no question about the changed text:\n"
                                         << dump(s.screen());
  s.press(std::string(answer));
  return endsCleanly(s);
}

}  // namespace quorlane::testing
