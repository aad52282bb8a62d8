// File systems mounted for one test where the machine lets the test mount them: a small tmpfs, a
// ramfs, btrfs, xfs and ext4 volumes in image files on loop devices, and a vfat image through
// FUSE. Each is unmounted, and its
// loop device let go, when the object goes, whether the test passed or not; when one cannot be had,
// the object says why, for the message of the skipped test.
#pragma once

#include <fcntl.h>
#include <linux/loop.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace quorlane::testing {

class TestMount {
 public:
  // A tmpfs of `options` (such as "size=64k") at the directory `where`.
  static TestMount tmpfs(const std::string& where, const std::string& options) {
    TestMount mount(where, "tmpfs", options);
    mount.mountAt("tmpfs");
    return mount;
  }

  // A ramfs at `where`: memory without a size limit and without fallocate.
  static TestMount ramfs(const std::string& where) {
    TestMount mount(where, "ramfs", "");
    mount.mountAt("ramfs");
    return mount;
  }

  // A fresh btrfs volume of `bytes` made in the image file `image`, on a loop device, at `where`.
  static TestMount btrfs(const std::string& where, const std::string& image, off_t bytes) {
    return loopVolume(where, image, bytes, "btrfs", {"mkfs.btrfs", "-q", "-f"}, {});
  }

  // A fresh xfs volume, as small as `bytes` (below the 300 MB mkfs.xfs makes for use, as its
  // own tests are let), with shared extents as mkfs.xfs makes them by default.
  static TestMount xfs(const std::string& where, const std::string& image, off_t bytes) {
    return loopVolume(where, image, bytes, "xfs", {"mkfs.xfs", "-q", "-f"},
                      {"TEST_DIR=1", "TEST_DEV=1", "QA_CHECK_FS=1"});
  }

  // A fresh ext4 volume of `bytes` with only `inodes` inodes, so that they are soon all used.
  static TestMount ext4(const std::string& where, const std::string& image, off_t bytes,
                        int inodes) {
    return loopVolume(where, image, bytes, "ext4",
                      {"mkfs.ext4", "-q", "-F", "-N", std::to_string(inodes)}, {});
  }

  // A fresh vfat volume of `bytes` made in the image file `image` and mounted at `where` through
  // FUSE (fusefat), which tells a full disk and serves cached pages otherwise than the kernel's
  // file systems do. It cannot be mounted again.
  static TestMount fuseVfat(const std::string& where, const std::string& image, off_t bytes) {
    TestMount mount(where, "fuse", "");
    if (::geteuid() != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0) {
      mount.whyNot_ = "FUSE needs root and /dev/fuse";
      return mount;
    }
    std::vector<std::string> make{"mkfs.vfat", image};
    if (!mount.makeImage(image, bytes, make, {})) return mount;
    mount.mounted_ = mount.run({"fusefat", "-o", "rw+", image, where}, {});
    return mount;
  }

  ~TestMount() {
    unmount();
    if (loop_ >= 0) ::close(loop_);  // the loop device lets go of its image once unused
  }
  TestMount(TestMount&& other) noexcept
      : where_(std::move(other.where_)),
        type_(std::move(other.type_)),
        options_(std::move(other.options_)),
        loopName_(std::move(other.loopName_)),
        whyNot_(std::move(other.whyNot_)),
        loop_(std::exchange(other.loop_, -1)),
        mounted_(std::exchange(other.mounted_, false)) {}
  TestMount(const TestMount&) = delete;
  TestMount& operator=(const TestMount&) = delete;
  TestMount& operator=(TestMount&&) = delete;

  bool mounted() const { return mounted_; }
  // Why the file system is not mounted: the message for a skipped test.
  const std::string& whyNot() const { return whyNot_; }

  // Unmounts and mounts again, so that what is read afterwards comes from the device; false
  // when it could not be mounted again.
  bool remount() {
    unmount();
    mountAt(loop_ >= 0 ? loopName_ : type_);
    return mounted_;
  }

 private:
  TestMount(std::string where, std::string type, std::string options)
      : where_(std::move(where)), type_(std::move(type)), options_(std::move(options)) {}

  void mountAt(const std::string& source) {
    if (::mount(source.c_str(), where_.c_str(), type_.c_str(), 0,
                options_.empty() ? nullptr : options_.c_str()) == 0) {
      mounted_ = true;
      return;
    }
    whyNot_ = "mounting a " + type_ + " failed (" + std::strerror(errno) + ")";
    if (errno == EPERM) whyNot_ += ": it needs root";
  }

  void unmount() {
    if (!mounted_) return;
    // A descriptor left open by a failed test keeps the file system busy: detach it anyway.
    if (::umount(where_.c_str()) != 0) (void)::umount2(where_.c_str(), MNT_DETACH);
    mounted_ = false;
  }

  // A volume of `type` made in `image` by the command `make` (the image's name follows its
  // arguments), run with `environment` added, on a loop device, at `where`.
  static TestMount loopVolume(const std::string& where, const std::string& image, off_t bytes,
                              const std::string& type, std::vector<std::string> make,
                              const std::vector<std::string>& environment) {
    TestMount mount(where, type, "");
    if (::geteuid() != 0) {
      mount.whyNot_ = "a loop device needs root";
      return mount;
    }
    make.push_back(image);
    if (!mount.makeImage(image, bytes, make, environment) || !mount.attachLoop(image)) return mount;
    mount.mountAt(mount.loopName_);
    return mount;
  }

  bool makeImage(const std::string& image, off_t bytes, std::vector<std::string>& make,
                 const std::vector<std::string>& environment) {
    const int file = ::open(image.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0 || ::ftruncate(file, bytes) != 0) {
      whyNot_ = "cannot make the volume's image file (" + std::string(std::strerror(errno)) + ")";
      if (file >= 0) ::close(file);
      return false;
    }
    ::close(file);
    return run(make, environment);
  }

  // Runs `command` with `environment` added to this process's and waits for it: whether it ran
  // and succeeded; the reason is kept when it did not.
  bool run(std::vector<std::string> command, const std::vector<std::string>& environment) {
    std::vector<char*> arguments;
    for (std::string& argument : command) arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    std::vector<std::string> variables(environment);
    for (char** variable = environ; *variable != nullptr; ++variable)
      variables.emplace_back(*variable);
    std::vector<char*> variablePointers;
    for (std::string& variable : variables) variablePointers.push_back(variable.data());
    variablePointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int spawned = ::posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(),
                                       variablePointers.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      whyNot_ = command[0] + " is missing or failed";
      return false;
    }
    return true;
  }

  // Binds `image` to a free loop device, which lets go of it by itself once nobody uses it.
  bool attachLoop(const std::string& image) {
    const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (control < 0) {
      whyNot_ =
          "no loop devices here (/dev/loop-control: " + std::string(std::strerror(errno)) + ")";
      return false;
    }
    const int backing = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
    // Another test may take the same free device between the query and the binding.
    for (int attempt = 0; attempt < 10 && loop_ < 0 && backing >= 0; ++attempt) {
      const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
      if (number < 0) break;
      loopName_ = "/dev/loop" + std::to_string(number);
      const int device = ::open(loopName_.c_str(), O_RDWR | O_CLOEXEC);
      if (device < 0) break;
      loop_config config{};
      config.fd = static_cast<__u32>(backing);
      config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
      if (::ioctl(device, LOOP_CONFIGURE, &config) == 0) {
        loop_ = device;
      } else {
        ::close(device);
        if (errno != EBUSY) break;
      }
    }
    if (loop_ < 0)
      whyNot_ = "no loop device could be bound (" + std::string(std::strerror(errno)) + ")";
    if (backing >= 0) ::close(backing);
    ::close(control);
    return loop_ >= 0;
  }

  std::string where_;     // the mount point
  std::string type_;      // the file-system type
  std::string options_;   // the mount options; empty for none
  std::string loopName_;  // the loop device's node, for a volume on one
  std::string whyNot_;    // why the file system is not mounted
  int loop_ = -1;         // the open loop device, which keeps it bound while the volume lives
  bool mounted_ = false;  // whether the file system is mounted at `where_`
};

// Fills the file system holding `path` to the last byte it takes, writing into `path`.
inline bool fillFileSystem(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (descriptor < 0) return false;
  const std::string block(65536, 'z');
  // A copy-on-write file system finds room again once it has committed what it took, so the
  // filling goes on until a flush frees nothing more.
  for (int round = 0; round < 8; ++round) {
    bool tookAny = false;
    for (const std::size_t size : {std::size_t{65536}, std::size_t{4096}, std::size_t{1}}) {
      while (::write(descriptor, block.data(), size) > 0) tookAny = true;
    }
    (void)::syncfs(descriptor);
    if (!tookAny) break;
  }
  ::close(descriptor);
  return true;
}

}  // namespace quorlane::testing
