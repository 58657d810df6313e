// The wrapper qx: the launcher and the launched programs run as its children with the terminal;
// Ctrl-C reaches only them, so the way back to the launcher is never cut.
#include "wrapper/qx_wrapper.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "home/home_files.h"
#include "machine/dos_text.h"
#include "machine/sjis.h"
#include "system/ending_signals.h"
#include "system/process.h"
#include "home/launcher_home.h"
#include "terminal/terminal_reset.h"
#include "wrapper/qx_batch.h"

namespace {

constexpr int LAUNCHER_QUIT = 1;
constexpr int LAUNCHER_LAUNCHED = 0;

// As qx found the terminal: whatever a child left it in, the next one and the user's shell get it so.
TerminalModes savedTerminal;

// Runs the program `arguments[0]` with the terminal and waits; its exit status, 128 + the signal
// when a signal ended it (then in `endingSignal`, when given), 127 when it could not be started.
int RunChild(const std::vector<std::string>& arguments, int* endingSignal = nullptr) {
  int code = RunProcess(arguments[0], arguments, endingSignal);
  RestoreTerminalModes(savedTerminal);
  return code == PROCESS_NOT_STARTED ? 127 : code;
}

void Report(const std::string& message) { std::fprintf(stderr, "qx: %s\n", message.c_str()); }

// What the shell said about a program it could not start stays on the screen until the user has
// read it; the launcher would draw over it at once.
void WaitForReturn() {
  std::fprintf(stderr, "qx: press Return to go back to the menu.\n");
  int c;
  while ((c = std::getchar()) != EOF && c != '\n') {
  }
}

}  // namespace

int RunWrapper(int argc, const char* const* argv) {
  std::string programs = ProgramDirectory(argc > 0 ? argv[0] : "qx");
  std::string home = FindLauncherHome(programs).directory;
  std::vector<std::string> numbers(argv + (argc > 0 ? 1 : 0), argv + argc);
  savedTerminal = SaveTerminalModes();
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGQUIT, SIG_IGN);
  while (true) {
    std::vector<std::string> launcher = {programs + "qxmenu"};
    launcher.insert(launcher.end(), numbers.begin(), numbers.end());
    int endingSignal = 0;
    int code = RunChild(launcher, &endingSignal);
    if (code == LAUNCHER_QUIT) return 0;
    // Ctrl-C, Ctrl-\, a hangup or SIGTERM: the launcher ended in order and said which by 128 + the
    // signal; qx ends with the same status, as a program that signal ended.
    if (endingSignal == 0 && code > 128 && IsEndingSignal(code - 128)) return code;
    if (code != LAUNCHER_LAUNCHED) {
      // A launcher killed outright had no chance to leave the full screen itself.
      if (endingSignal != 0) ResetTerminalScreen();
      Report("qxmenu ended with exit code " + std::to_string(code));
      return 1;
    }
    std::vector<TextLine> batch;
    if (!ReadTextLines(home + LAUNCH_BATCH_FILE, batch)) {
      Report(home + LAUNCH_BATCH_FILE + " cannot be read");
      return 1;
    }
    std::vector<std::string> lines;
    // The batch file stays Shift-JIS; the shell reads its names as this machine's file names are.
    for (const TextLine& line : batch) lines.push_back(SjisToLocaleText(line.text));
    std::string script;
    BatchEnd result = BuildBatchScript(lines, script, numbers);
    int status = RunChild({"/bin/sh", "-c", script});
    if (status == BATCH_CANNOT_EXECUTE || status == BATCH_NOT_STARTED) WaitForReturn();
    if (result != BatchEnd::RESTART) {
      Report(std::string(LAUNCH_BATCH_FILE) + " ended without starting the launcher again");
      return 1;
    }
  }
}
