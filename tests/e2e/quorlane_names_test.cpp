// File names of every awkward kind on the built program's command line: each opens and saves
// the file of exactly that name, and where a message shows it, it shows as the program's glyphs
// without a byte of it reaching the terminal as a control code. A pattern that matches nothing
// and more names than windows fit are met calmly too.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/quorlane_faults.h"
#include "tests/e2e/quorlane_session.h"

namespace quorlane::testing {
namespace {

struct OddName {
  const char* label;
  std::string name;  // relative to the scratch directory; its directories are made
  bool afterDashes;  // given after "--"
  bool fitsMessage;  // short enough for the message box to show it whole
};

void PrintTo(const OddName& c, std::ostream* out) {
  *out << c.label;
}

// Makes the directories on the way to `name` in `dir`.
void makeDirectoriesFor(const ScratchDirectory& dir, const std::string& name) {
  for (std::size_t slash = name.find('/'); slash != std::string::npos;
       slash = name.find('/', slash + 1)) {
    const std::string directory = dir / name.substr(0, slash);
    if (::mkdir(directory.c_str(), 0755) != 0 && errno != EEXIST)
      throw std::runtime_error("cannot make " + directory);
  }
}

class QuorlaneOddNameTest : public ::testing::TestWithParam<OddName> {
 protected:
  std::vector<std::string> argumentsFor(const std::string& name) const {
    if (GetParam().afterDashes) return {"--", name};
    return {name};
  }
  // The menu bar and the status line as they were drawn: nothing the name holds moved them.
  static bool screenIntact(QuorlaneSession& s) {
    return s.row(0).rfind(kMenuBarText, 0) == 0 &&
           s.row(s.screen().rows() - 1).rfind(kStatusLineStart, 0) == 0;
  }
};

TEST_P(QuorlaneOddNameTest, OpensAndSavesTheFileOfExactlyThatName) {
  ScratchDirectory dir;
  makeDirectoriesFor(dir, GetParam().name);
  writeFile(dir / GetParam().name, "named\r\n");
  QuorlaneSession s({argumentsFor(GetParam().name), dir.path(), {}});
  ASSERT_TRUE(s.waitReady()) << dump(s.screen());
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "named"; })) << dump(s.screen());
  s.type("re");
  EXPECT_TRUE(savesAs(s, GetParam().name, "renamed\r\n"));
  EXPECT_TRUE(screenIntact(s)) << dump(s.screen());
  EXPECT_TRUE(leavesCleanly(s));
  // Nothing else was made beside it.
  const std::string top = GetParam().name.substr(0, GetParam().name.find('/'));
  EXPECT_EQ(s.fileNames(), std::vector<std::string>{top});
}

TEST_P(QuorlaneOddNameTest, ShowsTheNameInTheMessageAsGlyphs) {
  ScratchDirectory dir;
  const std::string name = "gone/" + GetParam().name;
  QuorlaneSession s({argumentsFor(name), dir.path(), {}});
  ASSERT_TRUE(s.waitReady()) << dump(s.screen());
  EXPECT_TRUE(s.waitFor([&] { return !errorBoxText(s).empty(); })) << dump(s.screen());
  EXPECT_TRUE(screenIntact(s)) << dump(s.screen());
  // A name longer than the box holds shows as far as it goes.
  EXPECT_TRUE(dismissesError(s, GetParam().fitsMessage
                                    ? readError(dir / name)
                                    : "Ошибка чтения " + shownName(dir / "gone/")));
  EXPECT_TRUE(leavesCleanly(s));
  EXPECT_EQ(s.fileNames(), std::vector<std::string>{});
}

// Directories of 200-byte names: the whole path is near the longest the system takes.
std::string longPath() {
  std::string path;
  for (int i = 0; i < 17; ++i) path += std::string(200, static_cast<char>('a' + i)) + "/";
  return path + "file.txt";
}

INSTANTIATE_TEST_SUITE_P(Names, QuorlaneOddNameTest,
                         ::testing::Values(OddName{"Spaces", "a name with spaces.txt", false, true},
                                           OddName{"Quotes", "it's \"quoted\".txt", false, true},
                                           OddName{"LeadingDash", "-dash.txt", true, true},
                                           OddName{"Backslashes", "back\\slash\\", false, true},
                                           OddName{"Cyrillic", "Привет, мир.txt", false, true},
                                           OddName{"InvalidUtf8", "\xFF\xFE\x80.txt", false, true},
                                           OddName{"ControlCharacters",
                                                   "a\x1B[2J\x1B[31mb\nc\x01\x7F.txt", false, true},
                                           OddName{"LongPath", longPath(), false, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(QuorlaneArgumentsTest, APatternMatchingNothingOpensAnEmptyList) {
  ScratchDirectory dir;
  writeFile(dir / "text.txt", "text\r\n");
  QuorlaneSession s({{"*.xyz"}, dir.path(), {}});
  ASSERT_TRUE(s.waitReady()) << dump(s.screen());
  ASSERT_TRUE(s.waitFor([&] { return s.shows(" Откpыть Файл ") && s.shows("*.xyz"); }))
      << dump(s.screen());
  EXPECT_FALSE(s.shows("text.txt")) << dump(s.screen());
  s.press("Esc");
  EXPECT_TRUE(s.waitFor([&] { return !s.shows(" Откpыть Файл ") && showsNoWindow(s); }))
      << dump(s.screen());
  EXPECT_TRUE(leavesCleanly(s));
  EXPECT_EQ(s.fileNames(), std::vector<std::string>{"text.txt"});
}

// More names than windows fit: the memory message shows once, and the program goes on with the
// windows that opened.
TEST(QuorlaneArgumentsTest, AFewHundredNamesGiveOneMemoryMessage) {
  ScratchDirectory dir;
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) names.push_back("n" + std::to_string(i) + ".txt");
  QuorlaneSession s({names, dir.path(), {}});
  ASSERT_TRUE(s.waitReady()) << dump(s.screen());
  EXPECT_TRUE(dismissesError(s, "А pесypсы памяти - исчеpпаны :("));
  s.type("z");
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "z" && !s.shows(kErrorTitle); }))
      << dump(s.screen());
  EXPECT_TRUE(leavesCleanly(s));
  EXPECT_LT(s.fileNames().size(), names.size());
}

}  // namespace
}  // namespace quorlane::testing
