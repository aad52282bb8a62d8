// Names printed on a terminal: every control byte shows as an escape instead of acting, every
// other character as it is.
#include "system/escaped_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorlane::testing {
namespace {

struct EscapeCase {
  const char* what;  // the case, as the test is named
  std::string text;
  std::string shown;
};

const EscapeCase kEscapeCases[] = {
    {"PlainName", "/home/user/notes.txt", "/home/user/notes.txt"},
    {"CyrillicInUtf8", "\xd0\xbf\xd0\xb8\xd1\x81\xd1\x8c\xd0\xbc\xd0\xbe.txt",
     "\xd0\xbf\xd0\xb8\xd1\x81\xd1\x8c\xd0\xbc\xd0\xbe.txt"},
    {"Retitle", "a\x1b]0;owned\x07.txt", "a\\x1b]0;owned\\x07.txt"},
    {"Clear", "\x1b[2J", "\\x1b[2J"},
    {"ClipboardWrite", "\x1b]52;c;aGk=\x1b\\", "\\x1b]52;c;aGk=\\x1b\\\\"},
    {"LineBreaksAndTab", "a\nb\rc\td", "a\\x0ab\\x0dc\\x09d"},
    {"NulAndDel", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
    {"C1InUtf8",
     "\xc2\x9b"
     "2J",
     "\\xc2\\x9b2J"},
    {"C1AsALoneByte",
     "\x9b"
     "2J",
     "\\x9b2J"},
    {"Cp866Bytes", "\xaf\xa8\xe1\xec", "\\xaf\\xa8\\xe1\\xec"},
    {"Backslash", "a\\b", "a\\\\b"},
    {"NoBreakSpace",
     "a\xc2\xa0"
     "b",
     "a\xc2\xa0"
     "b"},
};

void PrintTo(const EscapeCase& c, std::ostream* out) {
  *out << c.what;
}

class EscapeControlBytesTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeControlBytesTest, ShowsControlBytesAsEscapes) {
  EXPECT_EQ(escapeControlBytes(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Names, EscapeControlBytesTest, ::testing::ValuesIn(kEscapeCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.what); });

}  // namespace
}  // namespace quorlane::testing
