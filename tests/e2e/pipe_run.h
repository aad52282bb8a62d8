// A program run with pipes for its standard streams and no controlling terminal, for the tests
// of a start without a terminal.
#pragma once

#include <string>
#include <vector>

namespace quorlane::testing {

struct PipeRunResult {
  bool finished = false;  // ended within the wait (else it was killed)
  int status = 0;         // wait status
  std::string out;        // what it wrote to standard output
  std::string err;        // what it wrote to standard error
};

// Runs argv[0] (looked up in PATH when it has no slash) with the arguments, TERM as given,
// standard input empty; waits at most `waitMs`.
PipeRunResult runWithPipes(const std::vector<std::string>& argv, const std::string& term,
                           int waitMs);

}  // namespace quorlane::testing
