// A small program on the terminal back end for the tmux tests: a frame with Japanese text, and
// every key read written to a log after the program's pid. Keys: q ends, t starts and stops a
// running clock, ! runs a shell command, b busies the program without waiting for keys, a aborts.
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "machine/clock.h"
#include "machine/keyboard.h"
#include "machine/shell.h"
#include "machine/sjis.h"
#include "terminal/terminal.h"
#include "machine/text_console.h"
#include "screen/frame.h"

namespace {

void DrawClock() {
  DateTime now = ReadDateTime();
  GotoXY(60, 22);
  ConsolePrintf("%02d:%02d:%02d", now.hour, now.minute, now.second);
}

}  // namespace

int main(int argc, char** argv) {
  FILE* log = std::fopen(argc > 1 ? argv[1] : "/dev/null", "w");
  if (log == nullptr || StartTerminal() != TerminalStart::STARTED) {
    std::fprintf(stderr, "console_demo: needs a terminal and a log file\n");
    return 2;
  }
  std::fprintf(log, "pid %d\n", static_cast<int>(getpid()));
  std::fflush(log);
  SetCursorShape(CURSOR_HIDDEN);
  DrawFrame(4, 4, 49, 12, 3);
  GotoXY(2, 2);
  ConsolePuts(SJ("日本語の予定表"));
  GotoXY(2, 3);
  ConsolePuts(SJ("ｶﾀｶﾅ ABC 半角"));
  GotoXY(2, 4);
  ConsolePuts("\x85\x40X");   // a lead and trail byte that make no character, then X
  SetWindow(1, 1, SCREEN_COLUMNS, SCREEN_ROWS);
  GotoXY(1, 25);
  SetAttribute(0x0E);
  ConsolePuts("console demo ready");
  SetAttribute(0x0F);
  bool clockRunning = false;
  while (true) {
    while (clockRunning && !KeyAvailable()) DrawClock();
    KeyCode key = ReadKey();
    int shift = ShiftState();
    std::fprintf(log, "%04X %d\n", key, shift);
    std::fflush(log);
    GotoXY(1, 20);
    ConsolePrintf("last key %04X shift %d", key, shift);
    if (key == 'q') break;
    if (key == 't') clockRunning = !clockRunning;
    if (key == '!') RunShellCommand("printf 'shell was here\\n'; read line");
    if (key == 'b') {
      // Busy without ever waiting for a key, so an ending signal has to be handled at once.
      volatile unsigned long spin = 0;
      while (true) spin = spin + 1;
    }
    if (key == 'a') std::abort();
  }
  StopTerminal();
  std::printf("console demo done\n");
  return 0;
}
