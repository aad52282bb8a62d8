// Rescue copies: a new file beside the text, numbered past the names that are taken, never over
// an existing file, with the file's own permission bits; in the next place named after its file
// when the text's own directory refuses or has no room; never a copy cut short or left empty
// anywhere, and none at all when no place has room.
#include "app/rescue_copy.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <array>
#include <csignal>
#include <vector>

#include "tests/system/child_process.h"
#include "tests/system/scratch_directory.h"
#include "tests/system/test_mount.h"

namespace quorlane::testing {
namespace {

constexpr std::array<std::string_view, 2> kParts = {"before the gap|", "after it"};

TEST(RescueCopy, GoesBesideTheTextWithoutReplacingAnyFile) {
  ScratchDirectory dir;
  writeFile(dir / "a.txt.save", "older copy");
  writeFile(dir / "a.txt.save.1", "another");
  const auto written = writeRescueCopy(dir / "a.txt", kParts, {});
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written, dir / "a.txt.save.2");
  EXPECT_EQ(readFile(*written), "before the gap|after it");
  EXPECT_EQ(readFile(dir / "a.txt.save"), "older copy");
  EXPECT_EQ(readFile(dir / "a.txt.save.1"), "another");
}

TEST(RescueCopy, AnUntitledTextGoesToTheWorkingDirectory) {
  ScratchDirectory dir;
  char* previous = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  const auto written = writeRescueCopy("", kParts, {});
  ASSERT_EQ(::chdir(previous), 0);
  std::free(previous);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written, "quorlane.save");
  EXPECT_EQ(readFile(dir / "quorlane.save"), "before the gap|after it");
}

// Elsewhere the copy still says whose text it is, and is numbered there past the names taken.
TEST(RescueCopy, ADirectoryThatTakesNoFileSendsTheCopyToTheNextPlaceNamedAfterItsFile) {
  ScratchDirectory dir, home;
  const std::vector<std::string> places = {dir / "missing", home.path()};
  const auto first = writeRescueCopy(dir / "gone/a.txt", kParts, places);
  const auto second = writeRescueCopy(dir / "gone/a.txt", kParts, places);
  ASSERT_TRUE(first.has_value() && second.has_value());
  EXPECT_EQ(*first, home / "a.txt.save");
  EXPECT_EQ(*second, home / "a.txt.save.1");
  EXPECT_EQ(readFile(*second), "before the gap|after it");
  EXPECT_FALSE(writeRescueCopy(dir / "gone/a.txt", kParts, {}).has_value());
}

// A copy has the permission bits of its file, whatever the umask, and a text without a file to
// take them from is the user's alone.
struct ModeCase {
  const char* name;
  mode_t fileMode;  // 0: the text has no file
  mode_t copyMode;
};

void PrintTo(const ModeCase& c, std::ostream* out) {
  *out << c.name;
}

class RescueCopyModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(RescueCopyModeTest, FollowsTheFile) {
  ScratchDirectory dir;
  if (GetParam().fileMode != 0) {
    writeFile(dir / "a.txt", "old");
    ASSERT_EQ(::chmod((dir / "a.txt").c_str(), GetParam().fileMode), 0);
  }
  const mode_t previous = ::umask(022);
  const auto written = writeRescueCopy(dir / "a.txt", kParts, {});
  ::umask(previous);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(statOf(*written).st_mode & 07777, GetParam().copyMode);
  EXPECT_EQ(readFile(*written), "before the gap|after it");
}

INSTANTIATE_TEST_SUITE_P(Modes, RescueCopyModeTest,
                         ::testing::Values(ModeCase{"Private", 0600, 0600},
                                           ModeCase{"GroupReads", 0640, 0640},
                                           ModeCase{"EveryoneWrites", 0666, 0666},
                                           ModeCase{"ReadOnly", 0444, 0444},
                                           ModeCase{"NoFile", 0, 0600}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Full disks beside the text and at the first places: the copy goes to the first place with room
// and nothing is left on the full ones; with room nowhere there is no copy, and still nothing left.
TEST(RescueCopy, FullDisksKeepNoCopyAndTheTextGoesWhereThereIsRoom) {
  ScratchDirectory dir, room;
  const std::string text(20000, 't');
  const std::array<std::string_view, 1> parts = {text};
  std::vector<TestMount> volumes;
  std::vector<std::string> disks;
  for (const char* name : {"disk", "home"}) {
    disks.push_back(dir / name);
    ASSERT_EQ(::mkdir(disks.back().c_str(), 0755), 0);
    volumes.push_back(TestMount::tmpfs(disks.back(), "size=4k"));
    if (!volumes.back().mounted()) GTEST_SKIP() << volumes.back().whyNot();
    ASSERT_TRUE(fillFileSystem(disks.back() + "/filler"));
  }
  const std::vector<std::string> onlyFull = {disks[1]};
  EXPECT_FALSE(writeRescueCopy(disks[0] + "/a.txt", parts, onlyFull).has_value());
  for (const std::string& disk : disks)
    EXPECT_EQ(namesIn(disk), std::vector<std::string>{"filler"}) << disk;

  const std::vector<std::string> places = {disks[1], room.path()};
  const auto written = writeRescueCopy(disks[0] + "/a.txt", parts, places);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written, room / "a.txt.save");
  EXPECT_EQ(readFile(*written), text);
  for (const std::string& disk : disks)
    EXPECT_EQ(namesIn(disk), std::vector<std::string>{"filler"}) << disk;
}

// Under a file-size limit the write past it fails as on a full disk, with SIGXFSZ at its default
// (which would end the process): a text within the limit is copied, a longer one nowhere, and no
// copy cut at the limit stays.
TEST(RescueCopy, AFileSizeLimitIsAPlaceWithoutRoom) {
  ScratchDirectory dir, home;
  const std::string shortText(4000, 's');
  const std::string longText(8200, 'l');
  const std::string failures = inChildProcess([&] {
    ChildChecks checks;
    ::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{7 * 1024, 7 * 1024};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit failed");
    const std::vector<std::string> places = {home.path()};
    const std::array<std::string_view, 1> longParts = {longText};
    checks.expect(!writeRescueCopy(dir / "long.txt", longParts, places).has_value(),
                  "a text past the limit was copied");
    const std::array<std::string_view, 1> shortParts = {shortText};
    checks.expect(writeRescueCopy(dir / "short.txt", shortParts, places) == dir / "short.txt.save",
                  "a text within the limit was not copied beside its file");
    return checks.failures;
  });
  EXPECT_EQ(failures, "");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"short.txt.save"});
  EXPECT_EQ(readFile(dir / "short.txt.save"), shortText);
  EXPECT_EQ(namesIn(home.path()), std::vector<std::string>{});
}

TEST(RescueCopy, PlacesAreHomeTheTemporaryDirectoryAndTheSystemOnes) {
  const char* home = std::getenv("HOME");
  const char* temporary = std::getenv("TMPDIR");
  const std::string keptHome = home != nullptr ? home : "";
  const std::string keptTemporary = temporary != nullptr ? temporary : "";
  ::setenv("HOME", "/home/user", 1);
  ::setenv("TMPDIR", "/run/user/tmp", 1);
  const std::vector<std::string> places = rescuePlaces();
  ::unsetenv("HOME");
  ::setenv("TMPDIR", "", 1);
  const std::vector<std::string> unset = rescuePlaces();
  if (home != nullptr) ::setenv("HOME", keptHome.c_str(), 1);
  if (temporary != nullptr) {
    ::setenv("TMPDIR", keptTemporary.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  EXPECT_EQ(places, (std::vector<std::string>{"/home/user", "/run/user/tmp", "/var/tmp", "/tmp"}));
  EXPECT_EQ(unset, (std::vector<std::string>{"/var/tmp", "/tmp"}));
}

TEST(RescueReport, NamesTheFileAndItsCopyOrTheLoss) {
  EXPECT_EQ(rescueReport({"/home/u/a.txt", "/home/u/a.txt.save"}),
            "unsaved text of /home/u/a.txt written to /home/u/a.txt.save");
  EXPECT_EQ(rescueReport({"", "quorlane.save"}), "unsaved untitled text written to quorlane.save");
  EXPECT_EQ(rescueReport({"/home/u/a.txt", std::nullopt}),
            "unsaved text of /home/u/a.txt lost: no place took a whole copy of it");
}

}  // namespace
}  // namespace quorlane::testing
