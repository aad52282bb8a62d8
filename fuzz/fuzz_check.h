// The fuzz targets' check: a property that does not hold stops the run with what was wrong, so
// that libFuzzer keeps the input that showed it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quorlane::fuzzing {

[[noreturn]] inline void fail(const std::string& what) {
  static_cast<void>(std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str()));
  std::abort();
}

// Stops the run when `holds` is false; `what` is only built then.
template <class Describe>
void check(bool holds, Describe&& what) {
  if (!holds) fail(what());
}

}  // namespace quorlane::fuzzing
