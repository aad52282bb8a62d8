// Rescue copies of changed texts when the program must end without asking (the terminal went
// away, or a signal asked it to end): each text goes to a new file named after it with ".save"
// appended (".save.1", ".save.2", ... when that name is taken), never over an existing file.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorlane {

// Writes `parts`, one after the other, to a new file beside `fileName` (an empty name: as
// "quorlane.save" in the working directory) and flushes it. When that directory takes no new
// file, or not the whole text, the copy goes to `fallbackDirectory` (the user's home) as
// "quorlane.save"; a copy cut short beside the text is removed once the fallback holds it whole,
// and kept otherwise. Returns the name of the whole copy, or none when none could be made.
std::optional<std::string> writeRescueCopy(std::string_view fileName,
                                           std::span<const std::string_view> parts,
                                           std::string_view fallbackDirectory);

}  // namespace quorlane
