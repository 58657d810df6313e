// The start and end of a full-screen program.
#include "terminal/full_screen.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "system/ending_signals.h"
#include "terminal/terminal.h"

namespace {

constexpr int NO_TERMINAL = 2;

// Why the terminal cannot be used, in the words of the one who set it up.
std::string StartFailure(TerminalStart start) {
  const char* type = std::getenv("TERM");
  std::string named = std::string("the terminal type '") + (type != nullptr ? type : "") + "'";
  // The type that almost every terminal of today understands, for a user who must set one.
  const std::string suggestion = "; try TERM=xterm-256color";
  switch (start) {
    case TerminalStart::TYPE_NOT_SET: return "TERM is not set: the terminal type is not known" + suggestion;
    case TerminalStart::UNKNOWN_TYPE: return named + " is not known (terminfo)" + suggestion;
    case TerminalStart::NO_CURSOR_ADDRESSING:
      return named + " has no cursor addressing, which a full screen needs" + suggestion;
    case TerminalStart::STARTED:
    case TerminalStart::NOT_A_TERMINAL: break;
  }
  return "standard input and output must be a terminal";
}

}  // namespace

int RunFullScreen(const ProgramSpec& program, const CommandLine& line, ProgramEnd (*run)(const CommandLine&)) {
  const std::string name(program.name);
  // A file that may not grow (ulimit -f) fails the write, which is reported, instead of ending
  // the program in full-screen use.
  IgnoreFileSizeSignal();
  TerminalStart start = StartTerminal(line.Option("no-mouse") != nullptr ? NO_MOUSE : USE_MOUSE);
  if (start != TerminalStart::STARTED) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), StartFailure(start).c_str());
    return NO_TERMINAL;
  }
  ProgramEnd end = run(line);
  StopTerminal();
  if (!end.message.empty()) std::fprintf(stderr, "%s: %s\n", name.c_str(), end.message.c_str());
  return end.exitCode;
}
