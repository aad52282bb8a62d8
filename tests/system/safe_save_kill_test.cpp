// The save killed at random moments: a child process saves a 65000-byte text over a file, the
// text growing or shrinking, and is killed with SIGKILL soon after it starts; each time the file
// must hold the old or the new text whole, or the copy beside it that opening the file
// announces must hold the whole new text, and the file must keep its inode, links and mode. A
// second round widens the gaps between the save's calls, and cuts its writes into small ones, so
// that the kills land between every two steps and inside the overwrite; a third kills the save
// at the start of each of its calls in turn. The last cuts the power instead, on a small ext4
// volume, at random moments of a widened save, and looks at what the volume holds once mounted
// again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <random>
#include <string>

#include "system/copy_beside.h"
#include "system/safe_save.h"
#include "system/save_calls.h"
#include "tests/system/save_test_support.h"
#include "tests/system/scratch_directory.h"
#include "tests/system/test_mount.h"

namespace quorlane::testing {
namespace {

constexpr long kGapNanoseconds = 100'000;    // the pause before each widened call
constexpr std::size_t kWidenedWrite = 4096;  // the most bytes one widened write takes

int callsMade = 0;    // the widened calls made so far in this process
int killAtCall = -1;  // the widened call at whose start the process kills itself; -1 for none

void pause() {
  if (++callsMade == killAtCall) ::raise(SIGKILL);
  timespec gap{0, kGapNanoseconds};
  (void)::nanosleep(&gap, nullptr);
}

// The system's calls, each after a pause, and the writes in small pieces.
SaveCalls widenedCalls() {
  SaveCalls calls;
  calls.reserve = [](int file, std::int64_t length) {
    pause();
    return reserveFileSpace(file, length);
  };
  calls.size = [](int file, std::int64_t* size) {
    pause();
    return fileSizeOf(file, size);
  };
  calls.cut = [](int file, std::int64_t length) {
    pause();
    return cutFile(file, length);
  };
  calls.writeAt = [](int file, const void* bytes, std::size_t count, off_t offset) {
    pause();
    return writeFileAt(file, bytes, std::min(count, kWidenedWrite), offset);
  };
  calls.newRoomForOverwrites = [](int file) {
    pause();
    return overwritesIntoNewRoom(file);
  };
  calls.openUnnamed = [](int directory, int* descriptor) {
    pause();
    return openUnnamedFile(directory, descriptor);
  };
  calls.nameUnnamed = [](int file, int directory, const char* name) {
    pause();
    return nameUnnamedFile(file, directory, name);
  };
  calls.remove = [](int directory, const char* name) {
    pause();
    return removeName(directory, name);
  };
  calls.clone = [](int destination, int source) {
    pause();
    return cloneFile(destination, source);
  };
  calls.flush = [](int descriptor) {
    pause();
    return flushFile(descriptor);
  };
  calls.close = [](int descriptor) {
    pause();
    return closeFile(descriptor);
  };
  return calls;
}

// What one killed save left.
struct Counts {
  int old = 0;    // the file holds the old text
  int fresh = 0;  // the file holds the new text
  int copy = 0;   // the file holds neither, and the announced copy the new text
  int mixed = 0;  // anything else: a text lost
};

// How a save is cut off: at the moment chosen, `atTheMoment` runs (a power loss, say), then the
// child is killed, then `afterwards` runs before what is left is looked at.
struct CutOff {
  std::function<void()> atTheMoment = [] {};
  std::function<void()> afterwards = [] {};
  bool durableOldText = false;  // whether the old text is flushed before each save
};

class KilledSave {
 public:
  // Saves `text` over the file "text" in `directory`, which held `old` before each save.
  KilledSave(const std::string& directory, std::string old, std::string text, CutOff cutOff = {})
      : directory_(directory),
        path_(directory + "/text"),
        old_(std::move(old)),
        text_(std::move(text)),
        cutOff_(std::move(cutOff)) {
    writeFile(path_, old_);
    EXPECT_EQ(::chmod(path_.c_str(), 0640), 0);
    EXPECT_EQ(::link(path_.c_str(), (directory_ + "/other").c_str()), 0);
    inode_ = statOf(path_).st_ino;
  }

  // How long one whole save with `calls` takes, the shortest of three, so that the kills can be
  // spread over it.
  std::chrono::microseconds span(const SaveCalls& calls) {
    auto shortest = std::chrono::microseconds::max();
    for (int round = 0; round < 3; ++round) {
      reset();
      const auto start = std::chrono::steady_clock::now();
      const std::string_view parts[] = {text_};
      EXPECT_TRUE(safeSave(path_, parts, calls).ok());
      shortest = std::min(shortest, std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - start));
    }
    return shortest;
  }

  // How many widened calls one whole save makes.
  int callsOfASave(const SaveCalls& calls) {
    reset();
    callsMade = 0;
    const std::string_view parts[] = {text_};
    EXPECT_TRUE(safeSave(path_, parts, calls).ok());
    return callsMade;
  }

  // Saves in a child killed `delay` after it starts (left to end by itself, or to kill itself,
  // when `delay` is negative), and sorts what it left into `counts`.
  void run(const SaveCalls& calls, std::chrono::microseconds delay, Counts& counts) {
    reset();
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      callsMade = 0;
      ::close(started[0]);
      const std::string_view parts[] = {text_};
      const char go = 'g';
      (void)::write(started[1], &go, 1);
      (void)safeSave(path_, parts, calls);
      ::_exit(0);
    }
    ::close(started[1]);
    char go = 0;
    (void)::read(started[0], &go, 1);
    ::close(started[0]);
    if (delay.count() >= 0) {
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(delay);
      timespec wait{static_cast<time_t>(seconds.count()),
                    static_cast<long>(std::chrono::nanoseconds(delay - seconds).count())};
      (void)::nanosleep(&wait, nullptr);
      cutOff_.atTheMoment();
      ::kill(child, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    cutOff_.afterwards();
    sort(counts);
  }

 private:
  // The old text back in the file, and no copy beside it.
  void reset() {
    writeFile(path_, old_);
    for (std::string copy = findCopyBeside(path_, kSavingCopySuffix); !copy.empty();
         copy = findCopyBeside(path_, kSavingCopySuffix))
      ASSERT_EQ(::unlink(copy.c_str()), 0);
    if (!cutOff_.durableOldText) return;
    const int file = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    EXPECT_EQ(::fsync(file), 0);
    EXPECT_EQ(::syncfs(file), 0);
    ::close(file);
  }

  void sort(Counts& counts) {
    const std::string held = readFile(path_);
    const std::string copy = findCopyBeside(path_, kSavingCopySuffix);
    const bool copyWhole = !copy.empty() && readFile(copy) == text_;
    const struct stat info = statOf(path_);
    const bool sameFile = info.st_ino == inode_ && info.st_nlink == 2 &&
                          (info.st_mode & 07777) == 0640 && readFile(directory_ + "/other") == held;
    // A copy that has its name is whole, whatever the file holds.
    if (!sameFile || (!copy.empty() && !copyWhole)) {
      ++counts.mixed;
    } else if (held == old_) {
      ++counts.old;
    } else if (held == text_) {
      ++counts.fresh;
    } else if (copyWhole) {
      ++counts.copy;
    } else {
      ++counts.mixed;
      ADD_FAILURE() << "the file holds " << runsOf(held);
    }
  }

  std::string directory_;
  std::string path_;
  std::string old_;
  std::string text_;
  CutOff cutOff_;
  ino_t inode_ = 0;
};

constexpr int kKillsEach = 200;  // kills for each of the growing and the shrinking text

struct Shape {
  const char* label;
  std::size_t oldLength;
  std::size_t newLength;
};
constexpr Shape kShapes[] = {
    {"growing", 30000, 65000},
    {"shrinking", 65000, 30000},
};

std::string report(const char* round, const char* shape, const Counts& counts) {
  return std::string(round) + ", " + shape + ": " + std::to_string(counts.old) + " old, " +
         std::to_string(counts.fresh) + " new, " + std::to_string(counts.copy) + " in the copy, " +
         std::to_string(counts.mixed) + " mixed";
}

TEST(SafeSaveKillTest, AKillAtAnyMomentLeavesOneWholeText) {
  std::mt19937 random(20270103);
  for (const Shape& shape : kShapes) {
    ScratchDirectory dir;
    KilledSave save(dir.path(), std::string(shape.oldLength, 'o'),
                    std::string(shape.newLength, 'n'));
    std::uniform_int_distribution<int> delay(0, 800);
    Counts counts;
    for (int run = 0; run < kKillsEach; ++run)
      save.run({}, std::chrono::microseconds(delay(random)), counts);
    std::cout << report("killed 0-0.8 ms after the start", shape.label, counts) << "\n";
    EXPECT_EQ(counts.mixed, 0) << shape.label;
  }
}

TEST(SafeSaveKillTest, AKillBetweenAnyTwoStepsLeavesOneWholeText) {
  std::mt19937 random(20270104);
  const SaveCalls calls = widenedCalls();
  for (const Shape& shape : kShapes) {
    ScratchDirectory dir;
    KilledSave save(dir.path(), std::string(shape.oldLength, 'o'),
                    std::string(shape.newLength, 'n'));
    std::uniform_int_distribution<long> delay(0, save.span(calls).count());
    Counts counts;
    for (int run = 0; run < kKillsEach / 2; ++run)
      save.run(calls, std::chrono::microseconds(delay(random)), counts);
    std::cout << report("widened gaps", shape.label, counts) << "\n";
    EXPECT_EQ(counts.mixed, 0) << shape.label;
  }
}

// Kills a save over the file in `directory` at the start of each of its calls in turn.
void killAtEachCall(const std::string& directory, const char* where) {
  const SaveCalls calls = widenedCalls();
  for (const Shape& shape : kShapes) {
    const std::string place = directory + "/" + shape.label;
    ASSERT_EQ(::mkdir(place.c_str(), 0755), 0);
    KilledSave save(place, std::string(shape.oldLength, 'o'), std::string(shape.newLength, 'n'));
    const int total = save.callsOfASave(calls);
    Counts counts;
    for (killAtCall = 1; killAtCall <= total; ++killAtCall)
      save.run(calls, std::chrono::microseconds(-1), counts);
    killAtCall = -1;
    std::cout << report(where, shape.label, counts) << "\n";
    EXPECT_EQ(counts.mixed, 0) << shape.label;
    // The kills reach the overwrite itself, where the copy is all there is.
    EXPECT_GT(counts.copy, 0) << shape.label;
  }
}

TEST(SafeSaveKillTest, AKillAtEachCallOfTheSaveLeavesOneWholeText) {
  ScratchDirectory dir;
  killAtEachCall(dir.path(), "killed at each call");
}

// Where overwrites take new room the file takes the copy's extents; a kill between the cut and
// the clone leaves the file empty and the copy whole.
TEST(SafeSaveKillTest, AKillAtEachCallOfASaveOnBtrfsLeavesOneWholeText) {
  ScratchDirectory dir;
  const std::string disk = dir / "disk";
  ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
  TestMount volume = TestMount::btrfs(disk, dir / "volume.img", 128 << 20);
  if (!volume.mounted()) GTEST_SKIP() << volume.whyNot();
  killAtEachCall(disk, "killed at each call on btrfs");
}

// Stops all writes to the file system holding `directory` at once, dropping what its journal has
// not committed, as a power loss does (the shutdown that ext4 and xfs serve their own tests
// with); true when it stopped.
bool cutThePower(const std::string& directory) {
  constexpr unsigned long kShutdown = _IOR('X', 125, std::uint32_t);
  constexpr std::uint32_t kWithoutFlushingTheJournal = 2;
  const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  std::uint32_t flags = kWithoutFlushingTheJournal;
  const bool stopped = ::ioctl(descriptor, kShutdown, &flags) == 0;
  ::close(descriptor);
  return stopped;
}

constexpr int kPowerLossesEach = 60;  // power losses for each of the growing and shrinking text

TEST(SafeSavePowerLossTest, APowerLossAtAnyMomentLeavesOneWholeText) {
  ScratchDirectory dir;
  const std::string disk = dir / "disk";
  ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
  TestMount volume = TestMount::ext4(disk, dir / "volume.img", 20 << 20, 256);
  if (!volume.mounted()) GTEST_SKIP() << volume.whyNot();
  ASSERT_TRUE(cutThePower(disk)) << "this kernel cannot shut an ext4 down";
  ASSERT_TRUE(volume.remount());
  std::mt19937 random(20270105);
  const SaveCalls calls = widenedCalls();
  for (const Shape& shape : kShapes) {
    const std::string place = disk + "/" + shape.label;
    ASSERT_EQ(::mkdir(place.c_str(), 0755), 0);
    CutOff powerLoss{[&] { EXPECT_TRUE(cutThePower(disk)); },
                     [&] { ASSERT_TRUE(volume.remount()); }, true};
    KilledSave save(place, std::string(shape.oldLength, 'o'), std::string(shape.newLength, 'n'),
                    powerLoss);
    std::uniform_int_distribution<long> delay(0, save.span(calls).count());
    Counts counts;
    for (int run = 0; run < kPowerLossesEach; ++run)
      save.run(calls, std::chrono::microseconds(delay(random)), counts);
    std::cout << report("power lost", shape.label, counts) << "\n";
    EXPECT_EQ(counts.mixed, 0) << shape.label;
  }
}

}  // namespace
}  // namespace quorlane::testing
