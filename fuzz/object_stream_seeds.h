// The seeds of the object-stream target: the stored forms of the program's windows.
#pragma once

#include <string>

#include "tests/framework/framework_fixture.h"
#include "tools/clock.h"

namespace quorlane::fuzzing {

// The file that the seeds' file editor reads, by its name alone (the target puts every name in
// its scratch directory, where it keeps this file).
inline constexpr const char* kSeedFileName = "letter.txt";

// Writes one file a seed into `directory`: an editor window on kSeedFileName (read from
// `seedFileDirectory`, which ends in a slash) with a selection, an untitled one, a window with
// an embedded editor, a desktop holding a window with a plain editor, the calculator after a few
// keys, the calendar, and a dialog with one of each control.
// The types must be registered in `harness`'s program state; false when a file was not written.
bool writeObjectStreamSeeds(testing::FrameworkHarness& harness, const std::string& directory,
                            const std::string& seedFileDirectory, const Clock& clock);

}  // namespace quorlane::fuzzing
