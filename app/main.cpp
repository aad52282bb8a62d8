// The program's entry: the command line, the terminal, the file-open mode and the object heap's
// bound, the application's run, and what is left to say once the terminal is given back.
#include <csignal>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/editor_app.h"
#include "terminal/tty_terminal.h"

int main(int argc, char** argv) {
  using quorlane::CommandLine;
  const CommandLine line =
      quorlane::parseCommandLine(std::span<const char* const>(argv + 1, argv + argc));
  switch (line.action) {
    case CommandLine::Action::Help:
      std::fputs(quorlane::usageText().c_str(), stdout);
      return 0;
    case CommandLine::Action::Version:
      std::fputs(quorlane::versionText().c_str(), stdout);
      return 0;
    case CommandLine::Action::Error:
      std::fprintf(stderr, "quorlane: %s\n", line.error.c_str());
      return 2;
    case CommandLine::Action::Edit:
      break;
  }

  // A file-size limit makes a write fail instead of ending the program with every unsaved text.
  std::signal(SIGXFSZ, SIG_IGN);
  quorlane::TtyTerminalOpening opening = quorlane::TtyTerminal::open();
  if (!opening.terminal) {
    std::fprintf(stderr, "quorlane: %s\n", opening.error.c_str());
    return 1;
  }

  std::vector<std::string> rescued;
  {
    quorlane::EditorApp app(*opening.terminal, line.names);
    app.run();
    rescued = app.rescued();
  }
  opening.terminal.reset();  // the terminal is given back before anything is printed
  for (const std::string& name : rescued)
    std::fprintf(stderr, "quorlane: unsaved text written to %s\n", name.c_str());
  return 0;
}
