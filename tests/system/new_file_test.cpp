// A new file made for a name: at the name when it is free, where a symbolic link that leads to
// nothing ends, and never over anything that exists.
#include "system/new_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "system/program_state.h"
#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

TEST(NewFileTest, IsMadeWhereTheNameOrItsLinksEnd) {
  const struct {
    const char* label;
    std::vector<std::pair<const char*, const char*>> links;  // name and what it points to
    const char* made;                                        // the file made, or none
    FileStatus status;
  } cases[] = {
      {"a free name", {}, "name", FileStatus::Ok},
      {"a link to nothing", {{"name", "target"}}, "target", FileStatus::Ok},
      {"into a subdirectory", {{"name", "sub/target"}}, "sub/target", FileStatus::Ok},
      {"through a second link",
       {{"name", "second"}, {"second", "sub/target"}},
       "sub/target",
       FileStatus::Ok},
      {"into a missing directory", {{"name", "missing/target"}}, nullptr, FileStatus::NotFound},
      {"a loop of links", {{"name", "other"}, {"other", "name"}}, nullptr, FileStatus::Failed},
      {"a link to a file", {{"name", "sub/file"}}, nullptr, FileStatus::Exists},
  };
  for (const auto& c : cases) {
    ProgramState state;
    ScratchDirectory dir;
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0700), 0);
    writeFile(dir / "sub/file", "kept");
    for (const auto& [name, pointee] : c.links)
      ASSERT_EQ(::symlink(pointee, (dir / name).c_str()), 0) << c.label;

    const NewFile made = createNewFileBehindLinks(dir / "name");
    EXPECT_EQ(made.opened.status, c.status) << c.label;
    if (c.made != nullptr) {
      EXPECT_EQ(made.name, dir / c.made) << c.label;
      EXPECT_EQ(readFile(dir / "name"), "") << c.label;
      EXPECT_EQ(statOf(dir / c.made).st_size, 0) << c.label;
    }
    if (c.status == FileStatus::Failed) {
      EXPECT_EQ(made.opened.error, ELOOP) << c.label;
    }
    EXPECT_EQ(readFile(dir / "sub/file"), "kept") << c.label;
    EXPECT_NE(::access((dir / "missing").c_str(), F_OK), 0) << c.label;
  }
}

}  // namespace
}  // namespace quorlane::testing
