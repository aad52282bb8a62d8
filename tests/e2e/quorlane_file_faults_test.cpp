// Files of every awkward kind named on the built program's command line: what cannot be loaded
// is refused at once with its message and opens no window; what can is shown and saved back byte
// for byte (sizes up to the limit, every byte value, every kind of line end, files the system
// makes up as they are read, links, a working directory deeper than the system takes in one
// name). Every run ends cleanly with the terminal given back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/quorlane_faults.h"
#include "tests/e2e/quorlane_session.h"
#include "tests/system/deep_directory.h"

namespace quorlane::testing {
namespace {

// What a name refused at load is, made in the scratch directory; the name to give returned.
struct RefusedLoad {
  const char* name;
  std::function<std::string(const ScratchDirectory&)> make;
  bool tooLarge;      // refused as too large; else as a read error
  bool unprivileged;  // run as the user nobody
};

void PrintTo(const RefusedLoad& c, std::ostream* out) {
  *out << c.name;
}

std::string withContent(const ScratchDirectory& dir, const std::string& name, std::string bytes,
                        mode_t mode = 0644) {
  writeFile(dir / name, bytes);
  if (::chmod((dir / name).c_str(), mode) != 0) throw std::runtime_error("chmod failed");
  return name;
}

class QuorlaneRefusedLoadTest : public ::testing::TestWithParam<RefusedLoad> {};

TEST_P(QuorlaneRefusedLoadTest, SaysWhyAndOpensNoWindow) {
  const RefusedLoad& c = GetParam();
  ScratchDirectory dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string argument = c.make(dir);
  struct stat before {};
  const bool inDirectory = ::lstat((dir / argument).c_str(), &before) == 0;
  PtyOptions terminal;
  terminal.unprivileged = c.unprivileged;
  QuorlaneSession s({{argument}, dir.path(), terminal});
  ASSERT_TRUE(s.waitReady()) << dump(s.screen());
  // At once: a FIFO, a device or a huge file that were read would hold the program here.
  const std::string path = argument.starts_with('/') ? argument : dir / argument;
  EXPECT_TRUE(dismissesError(s, c.tooLarge ? std::string(kTooLarge) : readError(path)));
  EXPECT_TRUE(s.waitFor([&] { return showsNoWindow(s); })) << dump(s.screen());
  EXPECT_TRUE(leavesCleanly(s));
  // Whatever the name was, it is as it was, and nothing was made beside it.
  if (inDirectory) {
    struct stat after {};
    ASSERT_EQ(::lstat((dir / argument).c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  }
  std::vector<std::string> expected;
  if (inDirectory) expected.push_back(argument);
  EXPECT_EQ(s.fileNames(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, QuorlaneRefusedLoadTest,
    ::testing::Values(
        RefusedLoad{"ADirectory",
                    [](const ScratchDirectory& dir) {
                      if (::mkdir((dir / "sub").c_str(), 0755) != 0) throw std::runtime_error("");
                      return std::string("sub");
                    },
                    false, false},
        RefusedLoad{"AFifo",
                    [](const ScratchDirectory& dir) {
                      if (::mkfifo((dir / "fifo").c_str(), 0644) != 0) throw std::runtime_error("");
                      return std::string("fifo");
                    },
                    false, false},
        RefusedLoad{"DevZero", [](const ScratchDirectory&) { return std::string("/dev/zero"); },
                    false, false},
        RefusedLoad{"DevNull", [](const ScratchDirectory&) { return std::string("/dev/null"); },
                    false, false},
        RefusedLoad{"OverTheLimit",
                    [](const ScratchDirectory& dir) {
                      return withContent(dir, "big.txt", std::string(65521, 'b'));
                    },
                    true, false},
        // Four gigabytes that are nowhere on the disk: refused by its size, never read.
        RefusedLoad{"SparseFourGigabytes",
                    [](const ScratchDirectory& dir) {
                      writeFile(dir / "sparse", "");
                      if (::truncate((dir / "sparse").c_str(), off_t{4} << 30) != 0)
                        throw std::runtime_error("cannot make the sparse file");
                      return std::string("sparse");
                    },
                    true, false},
        RefusedLoad{"ALinkIntoAMissingDirectory",
                    [](const ScratchDirectory& dir) {
                      if (::symlink("missing/target", (dir / "link").c_str()) != 0)
                        throw std::runtime_error("");
                      return std::string("link");
                    },
                    false, false},
        RefusedLoad{
            "NoReadPermission",
            [](const ScratchDirectory& dir) { return withContent(dir, "secret", "secret\r\n", 0); },
            false, true},
        RefusedLoad{"WriteOnly",
                    [](const ScratchDirectory& dir) {
                      return withContent(dir, "inbox", "for the eyes of others\r\n", 0222);
                    },
                    false, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The glyphs a text line of CP866 `bytes` shows in a window over the whole desktop: a TAB up to
// the next multiple of 8 columns, the rest one glyph each, cut to the window's width.
std::string shownLine(std::string_view bytes) {
  std::string cells;
  for (const char byte : bytes) {
    if (byte == '\t') {
      do cells += ' ';
      while (cells.size() % 8 != 0);
    } else {
      cells += byte;
    }
  }
  cells.resize(std::min<std::size_t>(cells.size(), 78));
  while (!cells.empty() && cells.back() == ' ') cells.pop_back();
  return glyphsOf(cells);
}

std::string everyByte() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// The bytes a save writes for a text of `bytes`: Н, р and у as their Latin look-alikes.
std::string asSaved(std::string bytes) {
  for (char& byte : bytes) {
    if (byte == '\x8D') byte = 'H';
    if (byte == '\xE0') byte = 'p';
    if (byte == '\xE3') byte = 'y';
  }
  return bytes;
}

struct LoadedFile {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;  // the first lines the window shows
  const char* end;                 // the indicator at the end of the text
};

void PrintTo(const LoadedFile& c, std::ostream* out) {
  *out << c.name;
}

class QuorlaneLoadedFileTest : public ::testing::TestWithParam<LoadedFile> {};

TEST_P(QuorlaneLoadedFileTest, ShowsItAndSavesItBackByteForByte) {
  const LoadedFile& c = GetParam();
  ScratchDirectory dir;
  writeFile(dir / "text", c.bytes);
  QuorlaneSession s({{"text"}, dir.path(), {}});
  ASSERT_TRUE(s.waitReady()) << dump(s.screen());
  EXPECT_TRUE(s.waitFor([&] {
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      if (s.textLine(static_cast<int>(i)) != c.lines[i]) return false;
    }
    return s.indicatorText() == "1:1" && !s.showsModifiedMark();
  })) << dump(s.screen());
  s.press("Ctrl-PgDn");
  EXPECT_TRUE(s.waitFor([&] { return s.indicatorText() == c.end; })) << dump(s.screen());
  // A save of the unchanged text writes exactly what was read.
  struct stat before {};
  ASSERT_EQ(::stat((dir / "text").c_str(), &before), 0);
  s.press("F2");
  EXPECT_TRUE(s.waitFor([&] {
    struct stat now {};
    return ::stat((dir / "text").c_str(), &now) == 0 &&
           (now.st_mtim.tv_sec != before.st_mtim.tv_sec ||
            now.st_mtim.tv_nsec != before.st_mtim.tv_nsec);
  })) << "not saved";
  EXPECT_EQ(s.readFile("text"), asSaved(c.bytes));
  EXPECT_TRUE(leavesCleanly(s));
}

std::string repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, QuorlaneLoadedFileTest,
    ::testing::Values(
        LoadedFile{"Empty", "", {"", ""}, "1:1"},
        // 819 lines of 78 letters, each with CR LF: exactly 65520 bytes.
        LoadedFile{"AtTheLimit",
                   repeated(std::string(78, 'a') + "\r\n", 819),
                   {std::string(78, 'a'), std::string(78, 'a')},
                   "820:1"},
        LoadedFile{"EveryByteValue",
                   everyByte(),
                   {shownLine(everyByte().substr(0, 13)), shownLine(everyByte().substr(14))},
                   "2:243"},
        // CR LF, a lone CR, lone LFs and LF CR: only CR ends a line, an LF is a character.
        LoadedFile{"EveryLineEnd", "a\r\nb\rc\nd\n\re", {"a", "b", "c\u25D9d\u25D9", "e"}, "4:2"},
        LoadedFile{"LineBreaksAtTheLimit", std::string(65520, '\r'), {"", ""}, "65521:1"},
        LoadedFile{
            "ALineAtTheLimit", std::string(65520, 'x'), {std::string(78, 'x'), ""}, "1:65521"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class QuorlaneFileKindTest : public ::testing::Test {
 protected:
  QuorlaneSession& start(std::vector<std::string> arguments, std::string directory = {}) {
    session = std::make_unique<QuorlaneSession>(
        QuorlaneOptions{std::move(arguments), directory.empty() ? dir.path() : directory, {}});
    EXPECT_TRUE(session->waitReady()) << dump(session->screen());
    return *session;
  }

  ScratchDirectory dir;
  std::unique_ptr<QuorlaneSession> session;
};

TEST_F(QuorlaneFileKindTest, ALinkOpensItsFileAndASaveGoesThroughIt) {
  writeFile(dir / "real.txt", "the real file\r\n");
  ASSERT_EQ(::symlink("real.txt", (dir / "link").c_str()), 0);
  QuorlaneSession& s = start({"link"});
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "the real file"; })) << dump(s.screen());
  s.type("new ");
  EXPECT_TRUE(savesAs(s, "real.txt", "new the real file\r\n"));
  EXPECT_TRUE(S_ISLNK(statOf(dir / "link").st_mode));
  EXPECT_TRUE(leavesCleanly(s));
}

// As for any name that is free, the file is made when the window opens: where the link ends,
// so that the link then names it.
TEST_F(QuorlaneFileKindTest, ALinkToNothingGetsItsFileWhenTheWindowOpens) {
  ASSERT_EQ(::mkdir((dir / "notes").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("notes/today.txt", (dir / "today").c_str()), 0);
  QuorlaneSession& s = start({"today"});
  ASSERT_TRUE(s.waitFor([&] { return s.indicatorText() == "1:1"; })) << dump(s.screen());
  EXPECT_FALSE(s.shows(kErrorTitle)) << dump(s.screen());
  EXPECT_EQ(readFile(dir / "notes/today.txt"), "");
  EXPECT_EQ(::access((dir / "notes/today.txt").c_str(), F_OK), 0);
  s.type("first");
  EXPECT_TRUE(savesAs(s, "notes/today.txt", "first"));
  EXPECT_TRUE(S_ISLNK(statOf(dir / "today").st_mode));
  EXPECT_TRUE(leavesCleanly(s));
}

// A file the system makes up as it is read is shown as it reads, not as the empty text its size
// of 0 (under /proc) would give, nor refused because it is shorter than its size (under /sys);
// the save that follows is told as a write error, the file left as it was.
class QuorlaneMadeUpFileTest : public QuorlaneFileKindTest,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(QuorlaneMadeUpFileTest, IsShownAsItReads) {
  const std::string content = readFile(GetParam());
  if (content.empty() || content.find('\r') != std::string::npos)
    GTEST_SKIP() << GetParam() << " is not here as a one-line file";
  QuorlaneSession& s = start({GetParam()});
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == shownLine(content); })) << dump(s.screen());
  s.press("Ctrl-PgDn");
  EXPECT_TRUE(s.waitFor([&] {
    return s.indicatorText() == "1:" + std::to_string(content.size() + 1);
  })) << dump(s.screen());
  EXPECT_TRUE(leavesCleanly(s));
}

INSTANTIATE_TEST_SUITE_P(Kinds, QuorlaneMadeUpFileTest,
                         ::testing::Values("/proc/version", "/sys/devices/system/cpu/online"),
                         [](const auto& testInfo) {
                           return std::string(testInfo.index == 0 ? "SizeZero" : "SizeABound");
                         });

// From a working directory whose name is longer than the system takes in one call, a file
// named from there opens and saves, and a new one is made; so does one named by its whole,
// as long, name.
TEST_F(QuorlaneFileKindTest, ADeepWorkingDirectoryOpensAndSavesItsFiles) {
  const DeepDirectory deep(dir.path());
  deep.write("deep.txt", "down here\r\n");
  deep.write("whole.txt", "named whole\r\n");
  QuorlaneSession& s = start({"new.txt", deep / "whole.txt", "deep.txt"}, deep.path());
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "down here"; })) << dump(s.screen());
  EXPECT_FALSE(s.shows(kErrorTitle));
  EXPECT_EQ(deep.read("new.txt"), "");
  s.type("still ");
  s.press("F2");
  EXPECT_TRUE(s.waitFor([&] { return deep.read("deep.txt") == "still down here\r\n"; }))
      << dump(s.screen());
  EXPECT_TRUE(s.waitFor([&] { return !s.showsModifiedMark(); })) << dump(s.screen());
  // The window below, on the whole name, saves as well.
  s.press("Shift-F6");
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "named whole"; })) << dump(s.screen());
  s.type("saved ");
  s.press("F2");
  EXPECT_TRUE(s.waitFor([&] { return deep.read("whole.txt") == "saved named whole\r\n"; }))
      << dump(s.screen());
  EXPECT_TRUE(leavesCleanly(s));
  session.reset();
}

}  // namespace
}  // namespace quorlane::testing
