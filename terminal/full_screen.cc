// The start and end of a full-screen program.
#include "terminal/full_screen.h"

#include <cstdio>
#include <string>

#include "system/ending_signals.h"
#include "terminal/terminal.h"

namespace {

constexpr int NO_TERMINAL = 2;

}  // namespace

int RunFullScreen(const ProgramSpec& program, const CommandLine& line, ProgramEnd (*run)(const CommandLine&)) {
  const std::string name(program.name);
  // A file that may not grow (ulimit -f) fails the write, which is reported, instead of ending
  // the program in full-screen use.
  IgnoreFileSizeSignal();
  if (!StartTerminal(line.Option("no-mouse") != nullptr ? NO_MOUSE : USE_MOUSE)) {
    std::fprintf(stderr, "%s: standard input and output must be a terminal that TERM describes with cursor addressing\n",
                 name.c_str());
    return NO_TERMINAL;
  }
  ProgramEnd end = run(line);
  StopTerminal();
  if (!end.message.empty()) std::fprintf(stderr, "%s: %s\n", name.c_str(), end.message.c_str());
  return end.exitCode;
}
