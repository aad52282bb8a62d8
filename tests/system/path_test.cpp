#include "system/path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

TEST(PathTest, ExpansionResolvesDotsByTheirTextAndKeepsCase) {
  const std::string deep = "/" + std::string(200, 'd') + "/" + std::string(200, 'e') + "/File.Txt";
  const struct {
    const char* base;
    std::string name;
    std::string expected;
  } cases[] = {
      {"/home/user", "a.txt", "/home/user/a.txt"},
      {"/home/user", "A.TXT", "/home/user/A.TXT"},
      {"/home/user", "sub/Name.c", "/home/user/sub/Name.c"},
      {"/home/user", "./x", "/home/user/x"},
      {"/home/user", "../x", "/home/x"},
      {"/home/user", "a/../../b/./c", "/home/b/c"},
      {"/home/user", "../../../../x", "/x"},
      {"/home/user", "/etc//passwd", "/etc/passwd"},
      {"/home/user", "/a/b/..", "/a"},
      {"/home/user", "..", "/home"},
      {"/home/user", ".", "/home/user"},
      {"/home/user", "", "/home/user"},
      {"/home/user", "sub/", "/home/user/sub/"},
      {"/home/user", "../", "/home/"},
      {"/home/user", "/", "/"},
      {"/", "..", "/"},
      {"/", "x", "/x"},
      {"/home/user/", "x", "/home/user/x"},
      {"/home/user", "...", "/home/user/..."},
      {"/home/user", "Файл.txt", "/home/user/Файл.txt"},
      {"/home/user", "*.*", "/home/user/*.*"},
      {"/home/user", deep, deep},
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
