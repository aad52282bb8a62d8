// The program's entry: the command line, the terminal, the application's run, and what is left
// to say once the terminal is given back.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/editor_app.h"
#include "app/rescue_copy.h"
#include "terminal/tty_terminal.h"

namespace {

// Says `message` on standard error, its control bytes escaped; when even that cannot be written,
// no one is left to tell.
void tell(const std::string& message) {
  static_cast<void>(quorlane::writeAll(stderr, quorlane::errorLine(message)));
}

// Prints what --help or --version asked for: status 0, or 1 when it could not be written.
int print(const std::string& text) {
  if (quorlane::writeAll(stdout, text)) return 0;
  tell(std::string("cannot write the output: ") + std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using quorlane::CommandLine;
  const CommandLine line =
      quorlane::parseCommandLine(std::span<const char* const>(argv + 1, argv + argc));
  switch (line.action) {
    case CommandLine::Action::Help:
      return print(quorlane::usageText());
    case CommandLine::Action::Version:
      return print(quorlane::versionText());
    case CommandLine::Action::Error:
      tell(line.error);
      return 2;
    case CommandLine::Action::Edit:
      break;
  }

  quorlane::TtyTerminalOpening opening = quorlane::TtyTerminal::open();
  if (!opening.terminal) {
    tell(opening.error);
    return 1;
  }

  std::vector<quorlane::Rescue> rescued;
  {
    quorlane::EditorApp app(*opening.terminal, line.names);
    app.run();
    rescued = app.rescued();
  }
  opening.terminal.reset();  // the terminal is given back before anything is printed
  int status = 0;
  for (const quorlane::Rescue& rescue : rescued) {
    tell(quorlane::rescueReport(rescue));
    if (!rescue.copy) status = 1;  // a text was lost, and whoever started the program must know
  }
  return status;
}
