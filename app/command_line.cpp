/*
 * Sorts the program's arguments into options and names in one pass, and composes the texts that
 * answer them. The parser prints nothing: it hands back an action with its names or message, and
 * writeAll reports whether output got through.
 */
#include "app/command_line.h"

#include <cstdio>
#include <string_view>

#include "system/escaped_text.h"

namespace quorlane {

CommandLine parseCommandLine(std::span<const char* const> arguments) {
  CommandLine result;
  bool optionsEnded = false;
  for (const char* argument : arguments) {
    const std::string_view text(argument);
    // The size test comes first because front() needs a non-empty view; it also lets an empty
    // argument or a lone "-" through as a name.
    if (!optionsEnded && text.size() > 1 && text.front() == '-') {
      if (text == "--") {
        // Happens once: in "-- --" the second one becomes a name.
        optionsEnded = true;
      } else if (text == "--help") {
        // Drops names already gathered and leaves later arguments unread, so "--help --bad" gives
        // Help but "--bad --help" gives Error.
        return CommandLine{CommandLine::Action::Help, {}, {}};
      } else if (text == "--version") {
        return CommandLine{CommandLine::Action::Version, {}, {}};
      } else {
        return CommandLine{CommandLine::Action::Error,
                           {},
                           "unknown option '" + std::string(text) + "' (try --help)"};
      }
      continue;
    }
    result.names.emplace_back(text);
  }
  return result;
}

std::string usageText() {
  return "Usage: quorlane [OPTION]... [--] [FILE|PATTERN]...\n"
         "Edit CP866 (Russian DOS) text files of up to 65520 bytes, each in its own window.\n"
         "A FILE that does not exist is created empty; a PATTERN with * or ?, or a name\n"
         "ending in /, opens the file dialog there.\n"
         "\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n"
         "  --         end of options: the names after it may start with '-'\n"
         "\n"
         "Keys: F1 help, F2 save, F3 open, F7 find, F8 replace, F9 menu, Alt-X or F10 exit.\n";
}

std::string versionText() {
  return "quorlane " QUORLANE_VERSION "\n";
}

std::string errorLine(std::string_view message) {
  return "quorlane: " + escapeControlBytes(message) + "\n";
}

bool writeAll(std::FILE* stream, std::string_view text) {
  // A buffered stream takes the text and fails only when it is flushed.
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  // The flush stands before && so that it runs even after a short write.
  return std::fflush(stream) == 0 && written;
}

}  // namespace quorlane
