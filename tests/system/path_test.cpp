#include "system/path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

// Names under a directory that does not exist, where nothing can be looked up and every "." and
// ".." is resolved by its text.
TEST(PathTest, ExpansionOfNamesThatDoNotExistResolvesDotsByTheirTextAndKeepsCase) {
  const std::string deep = "/" + std::string(200, 'd') + "/" + std::string(200, 'e') + "/File.Txt";
  const struct {
    const char* base;
    std::string name;
    std::string expected;
  } cases[] = {
      {"/no-such-root/user", "a.txt", "/no-such-root/user/a.txt"},
      {"/no-such-root/user", "A.TXT", "/no-such-root/user/A.TXT"},
      {"/no-such-root/user", "sub/Name.c", "/no-such-root/user/sub/Name.c"},
      {"/no-such-root/user", "./x", "/no-such-root/user/x"},
      {"/no-such-root/user", "../x", "/no-such-root/x"},
      {"/no-such-root/user", "a/../../b/./c", "/no-such-root/b/c"},
      {"/no-such-root/user", "../../../../x", "/x"},
      {"/no-such-root/user", "/etc//passwd", "/etc/passwd"},
      {"/no-such-root/user", "/a/b/..", "/a"},
      {"/no-such-root/user", "..", "/no-such-root"},
      {"/no-such-root/user", ".", "/no-such-root/user"},
      {"/no-such-root/user", "", "/no-such-root/user"},
      {"/no-such-root/user", "sub/", "/no-such-root/user/sub/"},
      {"/no-such-root/user", "../", "/no-such-root/"},
      {"/no-such-root/user", "/", "/"},
      {"/", "..", "/"},
      {"/", "x", "/x"},
      {"/no-such-root/user/", "x", "/no-such-root/user/x"},
      {"/no-such-root/user", "...", "/no-such-root/user/..."},
      {"/no-such-root/user", "Файл.txt", "/no-such-root/user/Файл.txt"},
      {"/no-such-root/user", "*.*", "/no-such-root/user/*.*"},
      {"/no-such-root/user", deep, deep},
  };
  for (const auto& c : cases)
    EXPECT_EQ(expandPathFrom(c.base, c.name), c.expected) << c.base << " + " << c.name;
}

TEST(PathTest, ExpansionStartsFromTheWorkingDirectory) {
  const testing::ScratchDirectory dir;
  std::string previous(4096, '\0');
  ASSERT_NE(::getcwd(previous.data(), previous.size()), nullptr);
  previous.resize(previous.find('\0'));
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  // The scratch directory may lie behind a symbolic link; the working directory is its real
  // name, and that is what a relative name expands from.
  std::string real(4096, '\0');
  ASSERT_NE(::getcwd(real.data(), real.size()), nullptr);
  real.resize(real.find('\0'));

  const auto relative = expandPath("new/../Name.TXT");
  const auto absolute = expandPath("/x/./y");
  ASSERT_EQ(::chdir(previous.c_str()), 0);

  ASSERT_TRUE(relative.has_value());
  EXPECT_EQ(*relative, real + "/Name.TXT");
  ASSERT_TRUE(absolute.has_value());
  EXPECT_EQ(*absolute, "/x/y");
}

// A directory tree with symbolic links in it, as the expansion must see it: a name expands to
// the file the system opens for it, so ".." after a link to a directory goes to the parent of
// the directory the link leads to.
class PathThroughLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char* real = ::realpath(dir.path().c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    root = real;
    std::free(real);
    for (const char* directory : {"x", "x/deeper", "w"})
      ASSERT_EQ(::mkdir((root + "/" + directory).c_str(), 0700), 0) << directory;
    writeFile(root + "/x/a.txt", "a");
    const struct {
      std::string name;
      std::string pointee;
    } links[] = {
        {"lnk", root + "/x/deeper"},
        {"rel", "x/deeper"},
        {"chain", "lnk"},
        {"w/up", "../x"},
        {"file", "x/a.txt"},
        {"loop", "loop"},
        {"dangling", "x/none/deep"},
    };
    for (const auto& link : links)
      ASSERT_EQ(::symlink(link.pointee.c_str(), (root + "/" + link.name).c_str()), 0) << link.name;
  }

  ScratchDirectory dir;
  std::string root;  // the scratch directory's name with no link in it
};

TEST_F(PathThroughLinksTest, ExpansionNamesTheFileTheSystemOpens) {
  const struct {
    const char* name;      // as typed in the directory "w"
    const char* expected;  // under the scratch directory
  } cases[] = {
      {"../lnk/../a.txt", "/x/a.txt"},
      {"../rel/../a.txt", "/x/a.txt"},
      {"../chain/../a.txt", "/x/a.txt"},
      {"up/../x/a.txt", "/x/a.txt"},
      {"up/deeper/../a.txt", "/x/a.txt"},
      {"../lnk/../new.txt", "/x/new.txt"},
      {"../lnk/New.TXT", "/x/deeper/New.TXT"},
      {"../lnk/*.*", "/x/deeper/*.*"},
      {"../lnk/", "/x/deeper/"},
      {"../lnk/..", "/x"},
      // The last name stays as typed: a new file can be named, and a link stays a link.
      {"../lnk", "/lnk"},
      {"../file", "/file"},
      {"up", "/w/up"},
      // Past a name that is not there, nothing can be looked up and the rest goes by its text.
      {"../none/../a.txt", "/a.txt"},
      {"../none/sub/new.txt", "/none/sub/new.txt"},
      {"../dangling/../b", "/x/none/b"},
      {"../loop/../b", "/b"},
      {"../x/a.txt/../b", "/x/b"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(expandPathFrom(root + "/w", c.name), root + c.expected) << c.name;

  // The directory a name is taken from is resolved the same way.
  EXPECT_EQ(expandPathFrom(root + "/lnk", "../a.txt"), root + "/x/a.txt");
  EXPECT_EQ(expandPathFrom(root + "/w/up", ""), root + "/x");
}

TEST(PathTest, DirectoryNameGetsTheAnyFilePattern) {
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"dir/", "dir/*.*"}, {"/", "/*.*"}, {"dir", "dir"}, {"dir/*.c", "dir/*.c"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(withAnyFilePattern(c.name), c.expected) << c.name;
}

TEST(PathTest, SplitAndJoinAreInverse) {
  const struct {
    const char* path;
    const char* directory;
    const char* name;
  } cases[] = {
      {"/home/user/a.txt", "/home/user/", "a.txt"},
      {"/a.txt", "/", "a.txt"},
      {"/home/user/", "/home/user/", ""},
      {"a.txt", "", "a.txt"},
      {"sub/*.*", "sub/", "*.*"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const PathParts parts = splitPath(c.path);
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(joinPath(parts.directory, parts.name), c.path) << c.path;
  }
}

TEST(PathTest, JoinPutsOneSlashBetween) {
  const struct {
    const char* directory;
    const char* name;
    const char* expected;
  } cases[] = {
      {"/home/user", "a.txt", "/home/user/a.txt"},
      {"/home/user/", "a.txt", "/home/user/a.txt"},
      {"/home/user", "/etc/passwd", "/etc/passwd"},
      {"", "a.txt", "a.txt"},
      {"/", "a.txt", "/a.txt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(joinPath(c.directory, c.name), c.expected) << c.directory << " + " << c.name;
}

}  // namespace
}  // namespace quorlane::testing
