// Editing with the built program as a user at an xterm does it: a file named on the command
// line, Cyrillic typed in UTF-8 and saved as CP866, the code-page repairs, find and replace
// through their dialogs, and a file opened through the file dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/quorlane_session.h"

namespace quorlane::testing {
namespace {

class QuorlaneEditingTest : public ::testing::Test {
 protected:
  // Starts the program on `name` holding `bytes` and waits until the window shows `shown`.
  QuorlaneSession& start(const std::string& name, const std::string& bytes,
                         const std::string& shown, PtyOptions terminal = {}) {
    writeFile(dir / name, bytes);
    session = std::make_unique<QuorlaneSession>(QuorlaneOptions{{name}, dir.path(), terminal});
    EXPECT_TRUE(session->waitReady()) << dump(session->screen());
    EXPECT_TRUE(session->waitForText(shown)) << dump(session->screen());
    return *session;
  }

  // Saves with F2 and waits until the file holds `bytes`, and the window no modified mark.
  void saveAs(const std::string& name, const std::string& bytes) {
    session->press("F2");
    EXPECT_TRUE(session->waitForFile(name, bytes))
        << ::testing::PrintToString(session->readFile(name));
    EXPECT_TRUE(session->waitFor([&] { return !session->showsModifiedMark(); }))
        << dump(session->screen());
  }

  ScratchDirectory dir;
  std::unique_ptr<QuorlaneSession> session;
};

TEST_F(QuorlaneEditingTest, TypedCyrillicIsSavedAsCp866WithTheLookalikesLatin) {
  QuorlaneSession& s = start("letter.txt", "Hello\r\n", "\u2551Hello");
  // A character CP866 has no place for (the euro sign) is dropped.
  s.type("Нрув Ёё №€");
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "Нрув Ёё №Hello" && s.showsModifiedMark(); }))
      << dump(s.screen());
  // Н, р and у are written as H, p and y, and the text in the window holds them so too.
  saveAs("letter.txt", "\x48\x70\x79\xA2\x20\xF0\xF1\x20\xFCHello\r\n");
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "Hpyв Ёё №Hello"; })) << dump(s.screen());
}

struct RepairCase {
  const char* name;
  const char* key;        // the repair's key
  std::string fileBytes;  // the file as it came, in the other code page
  const char* shown;      // the window's first row once repaired
  std::string saved;      // the file after F2
};

void PrintTo(const RepairCase& c, std::ostream* out) {
  *out << c.name;
}

class QuorlaneRepairTest : public QuorlaneEditingTest,
                           public ::testing::WithParamInterface<RepairCase> {};

TEST_P(QuorlaneRepairTest, RepairsTheWholeTextIntoCp866) {
  const RepairCase& c = GetParam();
  QuorlaneSession& s = start("mail.txt", c.fileBytes + "\r\nend\r\n", "\u2551end");
  s.press(c.key);
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == c.shown; })) << dump(s.screen());
  // A repair is no edit: the text is not marked as changed.
  EXPECT_FALSE(s.showsModifiedMark());
  saveAs("mail.txt", c.saved + "\r\nend\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, QuorlaneRepairTest,
    ::testing::Values(
        // «Привет», №5 — мир in Windows-1251: the guillemets become double quotes, the numero
        // sign its CP866 place, the em dash a hyphen.
        RepairCase{"Windows1251", "Alt-F1",
                   "\xAB\xCF\xF0\xE8\xE2\xE5\xF2\xBB\x2C\x20\xB9\x35\x20\x97\x20\xEC\xE8\xF0",
                   "\"Привет\", №5 - мир",
                   "\x22\x8F\x70\xA8\xA2\xA5\xE2\x22\x2C\x20\xFC\x35\x20\x2D\x20\xAC\xA8\x70"},
        // Привет, мир in KOI8-R.
        RepairCase{"Koi8R", "Alt-F2", "\xF0\xD2\xC9\xD7\xC5\xD4\x2C\x20\xCD\xC9\xD2", "Привет, мир",
                   "\x8F\x70\xA8\xA2\xA5\xE2\x2C\x20\xAC\xA8\x70"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(QuorlaneEditingTest, FindsWithF7AndReplacesAllWithF8) {
  QuorlaneSession& s =
      start("lines.txt", "one line\r\ntwo line\r\nline three\r\n", "\u2551one line");
  s.press("F7");
  ASSERT_TRUE(s.waitForText(" Поиск... ")) << dump(s.screen());
  s.type("two");
  s.press("Enter");
  // The cursor stands after the occurrence: line 2, column 4.
  EXPECT_TRUE(s.waitFor([&] { return !s.shows(" Поиск... ") && s.indicatorText() == "2:4"; }))
      << dump(s.screen());

  s.press("F8");
  ASSERT_TRUE(s.waitForText(" Замена... ")) << dump(s.screen());
  // The search text comes back selected, so typing replaces it; then the new text, the
  // question turned off and every occurrence after the cursor chosen.
  s.type("line");
  s.press("Tab");
  s.type("row");
  s.press("Alt-p");
  s.press("Alt-r");
  EXPECT_TRUE(s.waitFor([&] {
    return s.shows("[ ] Prompt on replace") && s.shows("[X] Replace all") && s.shows(" row ");
  })) << dump(s.screen());
  s.press("Enter");
  // The search runs forward from the cursor: the first line keeps its word.
  EXPECT_TRUE(s.waitFor([&] {
    return !s.shows(" Замена... ") && s.textLine(1) == "two row" && s.textLine(2) == "row three";
  })) << dump(s.screen());
  EXPECT_EQ(s.textLine(0), "one line");
  saveAs("lines.txt", "one line\r\ntwo row\r\nrow three\r\n");
}

TEST_F(QuorlaneEditingTest, FindReportsATextThatIsNotThere) {
  QuorlaneSession& s = start("lines.txt", "one line\r\n", "\u2551one line");
  s.press("F7");
  ASSERT_TRUE(s.waitForText(" Поиск... ")) << dump(s.screen());
  s.type("absent");
  s.press("Enter");
  EXPECT_TRUE(s.waitForText("Hет такой стpоки.")) << dump(s.screen());
  s.press("Enter");
  EXPECT_TRUE(s.waitFor([&] {
    return !s.shows("Hет такой стpоки.") && s.indicatorText() == "1:1";
  })) << dump(s.screen());
}

// Under a file-size limit smaller than the file, the save fails before a byte of the file is
// overwritten: the write error is reported, the old file stays whole and the program goes on.
TEST_F(QuorlaneEditingTest, ASaveBeyondTheFileSizeLimitIsAWriteErrorThatKeepsTheOldFile) {
  std::string old;
  for (int line = 1; old.size() < 6000; ++line) old += "line " + std::to_string(line) + "\r\n";
  PtyOptions terminal;
  terminal.limits.push_back({RLIMIT_FSIZE, 4096, 4096});
  QuorlaneSession& s = start("big.txt", old, "\u2551line 1", terminal);
  s.type("x");
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "xline 1" && s.showsModifiedMark(); }))
      << dump(s.screen());
  s.press("F2");
  ASSERT_TRUE(s.waitFor([&] { return s.shows(" Ошибка ") && s.shows("Ошибка записи "); }))
      << dump(s.screen());
  EXPECT_EQ(s.readFile("big.txt"), old);
  EXPECT_EQ(s.fileNames(), std::vector<std::string>{"big.txt"});

  s.press("Enter");
  EXPECT_TRUE(s.waitFor([&] { return !s.shows("Ошибка записи ") && s.showsModifiedMark(); }))
      << dump(s.screen());
  s.type("y");
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "xyline 1"; })) << dump(s.screen());
  EXPECT_EQ(s.readFile("big.txt"), old);
}

// The file dialog of F3, used with the name typed and with the list.
TEST(QuorlaneOpenTest, OpensFilesThroughTheFileDialog) {
  ScratchDirectory dir;
  writeFile(dir / "first.txt", "the first file\r\n");
  writeFile(dir / "second.txt", "the second file\r\n");
  QuorlaneSession s({{}, dir.path(), {}});
  ASSERT_TRUE(s.waitReady()) << dump(s.screen());

  s.press("F3");
  ASSERT_TRUE(s.waitFor([&] {
    return s.shows(" Откpыть Файл ") && s.shows("first.txt") && s.shows("second.txt");
  })) << dump(s.screen());
  s.type("second.txt");
  s.press("Enter");
  EXPECT_TRUE(s.waitFor([&] {
    return !s.shows(" Откpыть Файл ") && s.textLine(0) == "the second file";
  })) << dump(s.screen());

  // Into the list with Tab: its first name is chosen with Enter.
  s.press("F3");
  ASSERT_TRUE(s.waitForText(" Откpыть Файл ")) << dump(s.screen());
  s.press("Tab");
  s.press("Enter");
  EXPECT_TRUE(s.waitFor([&] {
    return !s.shows(" Откpыть Файл ") && s.textLine(0) == "the first file";
  })) << dump(s.screen());
  s.press("Alt-x");
  ASSERT_TRUE(s.waitExit().has_value());
}

}  // namespace
}  // namespace quorlane::testing
