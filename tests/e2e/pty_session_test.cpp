// The harness where the machine makes running a program hard: as the user nobody, a program
// built where that user cannot reach it (a tree inside root's home directory) still runs.
#include "tests/e2e/pty_session.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/e2e/quorlane_session.h"
#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

TEST(PtySessionTest, RunsAProgramOutOfNobodysReachAsNobody) {
  if (::geteuid() != 0) GTEST_SKIP() << "taking the identity of the user nobody needs root";
  if (::getpwnam("nobody") == nullptr) GTEST_SKIP() << "this machine has no user nobody";
  // A scratch directory is the test's alone (0700), as root's home directory is.
  ScratchDirectory dir;
  const std::string hidden = dir / "quorlane";
  std::filesystem::copy_file(quorlaneProgram(), hidden);
  PtyOptions options;
  options.unprivileged = true;
  PtySession session({hidden, "--version"}, options);
  ASSERT_TRUE(session.started());
  const std::optional<int> status = session.waitExit();
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_TRUE(exitedWith(*status, 0)) << describeStatus(*status) << ": " << session.output();
  EXPECT_NE(session.output().find("quorlane " QUORLANE_VERSION), std::string::npos)
      << session.output();
}

}  // namespace
}  // namespace quorlane::testing
