// The wrapper qx: the launcher and the launched programs run as its children with the terminal;
// Ctrl-C reaches only them, so the way back to the launcher is never cut.
#include "launcher/qx_wrapper.h"

#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "machine/program_directory.h"
#include "launcher/qx_batch.h"
#include "machine/dos_text.h"

namespace {

constexpr int LAUNCHER_QUIT = 1;
constexpr int LAUNCHER_LAUNCHED = 0;

struct termios savedTerminal;
bool terminalSaved = false;

// Whatever a child left the terminal in, the next one and the user's shell get it as qx found it.
void RestoreTerminal() {
  if (terminalSaved) tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
}

// Runs the program `arguments[0]` with the terminal and waits; its exit status, 128 + the signal
// when a signal ended it, 127 when it could not be started.
int RunChild(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGQUIT, SIG_DFL);
    execv(argv[0], argv.data());
    std::fprintf(stderr, "qx: cannot start %s: %s\n", argv[0], std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  if (child < 0) return 127;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  RestoreTerminal();
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int ChangeDirectory(const std::string& directory) { return chdir(directory.c_str()) == 0 ? 0 : 1; }

int RunShellLine(const std::string& line) { return RunChild({"/bin/sh", "-c", line}); }

void Report(const std::string& message) { std::fprintf(stderr, "qx: %s\n", message.c_str()); }

}  // namespace

int RunWrapper(int argc, const char* const* argv) {
  std::string home = ProgramDirectory(argc > 0 ? argv[0] : "qx");
  std::vector<std::string> numbers(argv + (argc > 0 ? 1 : 0), argv + argc);
  terminalSaved = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &savedTerminal) == 0;
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGQUIT, SIG_IGN);
  const BatchActions actions{ChangeDirectory, RunShellLine, Report};
  while (true) {
    std::vector<std::string> launcher = {home + "qxmenu"};
    launcher.insert(launcher.end(), numbers.begin(), numbers.end());
    int code = RunChild(launcher);
    if (code == LAUNCHER_QUIT) return 0;
    if (code != LAUNCHER_LAUNCHED) {
      Report("qxmenu ended with exit code " + std::to_string(code));
      return 1;
    }
    std::vector<TextLine> batch;
    if (ReadTextLines(home + "QX3_TEMP.BAT", batch) != 0) {
      Report(home + "QX3_TEMP.BAT cannot be read");
      return 1;
    }
    std::vector<std::string> lines;
    for (const TextLine& line : batch) lines.push_back(line.text);
    if (RunBatchLines(lines, actions, numbers) != BATCH_RESTART) {
      Report("QX3_TEMP.BAT ended without starting the launcher again");
      return 1;
    }
  }
}
