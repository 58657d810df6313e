// The wrapper qx: reads its command line, then runs the launcher, and the programs it launches,
// until the user quits.
#include "wrapper/qx_program.h"

int main(int argc, char** argv) {
  CommandLine line;
  int end = ReadCommandLine(WrapperProgram(), argc, argv, line);
  return end != RUN_PROGRAM ? end : RunWrapperProgram(line);
}
