/*
 * Checks listDirectory against a real scratch directory: the order of the entries, which names a
 * pattern lets through, what an entry tells about its file, and how failures are reported. For the
 * fixture's tests, SetUp first builds a fresh set of files, directories, links and a FIFO; the
 * test then lists the directory and either compares the names through namesOf or picks out one
 * entry through find. The root and failure tests need none of that set and stand outside the
 * fixture.
 */
#include "system/directory_listing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

std::vector<std::string> namesOf(const DirectoryListing& listing) {
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : listing.entries) names.push_back(entry.name);
  return names;
}

// The pointer leads into the listing's own entries, so the listing must outlive it and stay
// unchanged. Null means that no entry has exactly this name.
const DirectoryEntry* find(const DirectoryListing& listing, const std::string& name) {
  for (const DirectoryEntry& entry : listing.entries)
    if (entry.name == name) return &entry;
  return nullptr;
}

// A directory holding files with and without a dot, in mixed case, sub-directories, links and
// a FIFO.
class DirectoryListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A.txt and a.txt differ in case alone, so the scratch directory must lie on a file system
    // that tells case apart; elsewhere both names would be one file and the expected lists would
    // not hold.
    for (const char* name : {"b.txt", "A.txt", "a.txt", "readme", "C.dat", "Файл.txt", ".hidden"})
      writeFile(dir / name, "1234567");
    for (const char* name : {"sub", "Zeta", "alpha.d"})
      ASSERT_EQ(::mkdir((dir / name).c_str(), 0700), 0);
    // Link targets are relative, and the system resolves them from the directory holding the link,
    // so sub and b.txt are found whatever the current directory is.
    ASSERT_EQ(::symlink("sub", (dir / "linkdir").c_str()), 0);
    ASSERT_EQ(::symlink("b.txt", (dir / "link.txt").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (dir / "dead.txt").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
  }

  ScratchDirectory dir;
};

TEST_F(DirectoryListingTest, FilesByNameThenDirectoriesByNameThenTheParent) {
  const DirectoryListing listing = listDirectory(dir.path(), "*.*");
  ASSERT_TRUE(listing.ok());
  // Case is ignored at first: b.txt stands before C.dat although the byte for C is smaller.
  // Between A.txt and a.txt, equal but for case, the capital comes first. The pattern *.* also
  // lets through readme, which has no dot.
  const std::vector<std::string> expected = {
      ".hidden", "A.txt",    "a.txt",   "b.txt",   "C.dat", "dead.txt", "link.txt", "pipe.txt",
      "readme",  "Файл.txt", "alpha.d", "linkdir", "sub",   "Zeta",     ".."};
  EXPECT_EQ(namesOf(listing), expected);
}

TEST_F(DirectoryListingTest, PatternChoosesFilesButEveryDirectoryIsListed) {
  // *.TXT also matches lower-case names. ?.txt takes exactly one character before the dot, so
  // link.txt drops out. *. picks names without a dot, which leaves readme alone among the files,
  // while alpha.d stays because directories are not held to the pattern.
  const struct {
    const char* pattern;
    std::vector<std::string> expected;
  } cases[] = {
      {"*.TXT",
       {"A.txt", "a.txt", "b.txt", "dead.txt", "link.txt", "pipe.txt", "Файл.txt", "alpha.d",
        "linkdir", "sub", "Zeta", ".."}},
      {"?.txt", {"A.txt", "a.txt", "b.txt", "alpha.d", "linkdir", "sub", "Zeta", ".."}},
      {"*.", {"readme", "alpha.d", "linkdir", "sub", "Zeta", ".."}},
      {"nothing", {"alpha.d", "linkdir", "sub", "Zeta", ".."}},
  };
  for (const auto& c : cases) {
    const DirectoryListing listing = listDirectory(dir.path(), c.pattern);
    ASSERT_TRUE(listing.ok()) << c.pattern;
    EXPECT_EQ(namesOf(listing), c.expected) << c.pattern;
  }
}

TEST_F(DirectoryListingTest, EntriesCarrySizeTimeAndKind) {
  writeFile(dir / "sized", std::string(12345, 's'));
  // 2001-02-03 04:05:06 UTC, seen in the local zone as the listing sees it.
  const std::time_t stamp = 981173106;
  // The two items are the access time and the modification time, in that order.
  const struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "sized").c_str(), times, 0), 0);
  const LocalDateTime expected = *localDateTime(stamp);

  const DirectoryListing listing = listDirectory(dir.path(), "*.*");
  ASSERT_TRUE(listing.ok());
  const DirectoryEntry* sized = find(listing, "sized");
  ASSERT_NE(sized, nullptr);
  EXPECT_EQ(sized->size, 12345);
  EXPECT_FALSE(sized->isDirectory);
  EXPECT_EQ(sized->modified.date.year, expected.date.year);
  EXPECT_EQ(sized->modified.date.month, expected.date.month);
  EXPECT_EQ(sized->modified.date.day, expected.date.day);
  EXPECT_EQ(sized->modified.time.hour, expected.time.hour);
  EXPECT_EQ(sized->modified.time.minute, expected.time.minute);
  // Compared with the stamp's own 06, since a zone offset of whole minutes leaves the seconds as
  // they are.
  EXPECT_EQ(sized->modified.time.second, 6);

  // The text of link.txt is 5 characters long and b.txt holds 7 bytes, so a size of 7 shows that
  // the link was followed. Directory sizes depend on the file system and are left out.
  const struct {
    const char* name;
    bool isDirectory;
    std::int64_t size;  // -1: not checked
  } kinds[] = {
      {"sub", true, -1},      {"linkdir", true, -1},
      {"..", true, -1},       {"link.txt", false, 7},  // the size of the file the link leads to
      {"dead.txt", false, 7},                          // the link itself: its text is "nowhere"
      {"pipe.txt", false, 0},
  };
  for (const auto& kind : kinds) {
    const DirectoryEntry* entry = find(listing, kind.name);
    ASSERT_NE(entry, nullptr) << kind.name;
    EXPECT_EQ(entry->isDirectory, kind.isDirectory) << kind.name;
    if (kind.size >= 0) {
      EXPECT_EQ(entry->size, kind.size) << kind.name;
    }
  }
}

TEST(DirectoryListingRootTest, RootHasNoParentEntry) {
  const DirectoryListing listing = listDirectory("/", "*.*");
  ASSERT_TRUE(listing.ok());
  EXPECT_EQ(find(listing, ".."), nullptr);
  EXPECT_EQ(find(listing, "."), nullptr);
  // Shows that the two absences above do not come from an empty listing; the machine must have a
  // /tmp.
  EXPECT_NE(find(listing, "tmp"), nullptr);
}

TEST(DirectoryListingFailureTest, FailuresAreToldApart) {
  ScratchDirectory dir;
  writeFile(dir / "plain", "x");
  // The length of 8 keeps the zero byte inside the last name. Built from the bare literal, the
  // string would end at "bad" and test a missing directory instead.
  const struct {
    std::string path;
    FileStatus expected;
  } cases[] = {
      {dir / "missing", FileStatus::NotFound},
      {dir / "plain", FileStatus::NotDirectory},
      {std::string("bad\0name", 8), FileStatus::InvalidName},
  };
  for (const auto& c : cases) {
    const DirectoryListing listing = listDirectory(c.path, "*.*");
    EXPECT_EQ(listing.status, c.expected) << c.path;
    EXPECT_NE(listing.error, 0) << c.path;
    EXPECT_TRUE(listing.entries.empty()) << c.path;
  }
}

}  // namespace
}  // namespace quorlane::testing
