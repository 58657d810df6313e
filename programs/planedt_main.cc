// The schedule editor planedt: reads its command line, then edits the schedule file it names.
#include "planedt/planedt_program.h"

int main(int argc, char** argv) {
  CommandLine line;
  int end = ReadCommandLine(PlanEditorProgram(), argc, argv, line);
  return end != RUN_PROGRAM ? end : RunPlanEditorProgram(line);
}
