// The fault tests' shared checks, each waiting on the screen, never on time alone.
#include "tests/e2e/quorlane_faults.h"

#include <sys/wait.h>

namespace quorlane::testing {

::testing::AssertionResult dismissesError(QuorlaneSession& s,
                                          std::initializer_list<std::string_view> texts) {
  const bool shown = s.waitFor([&] {
    if (!s.shows(kErrorTitle)) return false;
    for (std::string_view text : texts) {
      if (!s.shows(text)) return false;
    }
    return true;
  });
  if (!shown) return ::testing::AssertionFailure() << "no such message:\n" << dump(s.screen());
  s.press("Enter");
  if (!s.waitForNoText(kErrorTitle))
    return ::testing::AssertionFailure() << "the message stays:\n" << dump(s.screen());
  return ::testing::AssertionSuccess();
}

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

void saveAsNamed(QuorlaneSession& s, std::string_view name) {
  s.press("Alt-f");
  EXPECT_TRUE(s.waitForText("Save as...")) << dump(s.screen());
  s.press("a");
  EXPECT_TRUE(s.waitForText(" Сохpанить под именем ")) << dump(s.screen());
  // The name in the dialog is selected, so that what is typed replaces it.
  s.type(name);
  s.press("Enter");
}

::testing::AssertionResult leavesCleanly(QuorlaneSession& s) {
  s.press("Alt-x");
  // A changed text is asked about; the answer No lets it go.
  (void)s.waitFor([&] { return s.shows("Сохpанить?") || !s.screen().alternateScreen(); });
  if (s.shows("Сохpанить?")) s.press("Alt-n");
  const std::optional<int> status = s.waitExit();
  if (!status) return ::testing::AssertionFailure() << "still running:\n" << dump(s.screen());
  if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
    return ::testing::AssertionFailure() << describeStatus(*status);
  if (!s.terminalGivenBack()) return ::testing::AssertionFailure() << "the terminal is not back";
  return ::testing::AssertionSuccess();
}

}  // namespace quorlane::testing
