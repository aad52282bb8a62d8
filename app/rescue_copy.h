// Rescue copies of changed texts when the program must end without asking (the terminal went
// away, or a signal asked it to end): each text goes to a new file named after it with ".save"
// appended (".save.1", ".save.2", ... when that name is taken), never over an existing file, with
// the file's own permission bits; beside its file first, then in each further place in turn, until
// one takes the whole text. No copy cut short, or left empty, stays anywhere.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorlane {

// Writes `parts`, one after the other, to a new file named after `fileName` and flushes it: beside
// the file (an empty name, an untitled text: as "quorlane.save" in the working directory), else
// in the first of `elsewhere` that takes the whole text. The copy has the permission bits of the
// file (0600 for an untitled text, or a file that is gone). A file-size limit counts as a place
// without room. Returns the name of the whole copy, or none when no place took one.
std::optional<std::string> writeRescueCopy(std::string_view fileName,
                                           std::span<const std::string_view> parts,
                                           std::span<const std::string> elsewhere);

// The places a copy goes when its file's directory takes none, in order: $HOME, $TMPDIR (those
// that are set), /var/tmp and /tmp.
std::vector<std::string> rescuePlaces();

// What became of one changed text.
struct Rescue {
  std::string fileName;             // the text's file; empty for an untitled text
  std::optional<std::string> copy;  // the whole copy, or none when no place took one
};

// The line that tells the user where the text of `rescue` went, or that it is lost.
std::string rescueReport(const Rescue& rescue);

}  // namespace quorlane
