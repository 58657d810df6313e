// Running another program as a child with the terminal, or in this process's place, and the
// terminal's modes the two share.
#pragma once
#include <termios.h>

#include <string>
#include <utility>
#include <vector>

constexpr int PROCESS_NOT_STARTED = -1;   // no child could be made

// Runs the program at `path` with `arguments` (its argv, argv[0] included) and waits for it. Ctrl-C
// and Ctrl-\ reach only the child meanwhile. Its exit status; 128 + the signal when a signal ended
// it (and then `endingSignal`, when given, holds the signal, else 0); 127 when it could not be
// executed (said on standard error); PROCESS_NOT_STARTED.
int RunProcess(const std::string& path, const std::vector<std::string>& arguments,
               int* endingSignal = nullptr);

// The file this program runs from, symbolic links resolved, as the kernel tells it (/proc/self/exe);
// empty when it does not.
std::string RunningProgramFile();

// Puts the program at `path` in this process's place with `argv` (argv[0] included, a null pointer
// at its end) and the same environment; comes back only when that fails, with the errno.
int ReplaceProcess(const std::string& path, char* const* argv);

// Names and values put into a child's environment.
using EnvironmentAdditions = std::vector<std::pair<std::string, std::string>>;

// Starts `path` with `arguments` and `added` in its environment apart from this program: in a
// session and process group of its own (no terminal's signals reach it), with standard input,
// output and error on /dev/null, not waited for. Its pid, which names its group too, or
// PROCESS_NOT_STARTED. Should this program die without ending it, it gets SIGTERM.
int StartProcessGroup(const std::string& path, const std::vector<std::string>& arguments,
                      const EnvironmentAdditions& added);
// Whether any process of the group StartProcessGroup made still runs; its first process is
// reaped once it has ended.
bool ProcessGroupRunning(int group);
// `signal` to every process of that group.
void SignalProcessGroup(int group, int signal);

// The modes of the terminal on standard input; `saved` is false when it is no terminal.
struct TerminalModes {
  bool saved = false;
  struct termios modes {};
};

TerminalModes SaveTerminalModes();
// Puts back what SaveTerminalModes found, whatever a child left.
void RestoreTerminalModes(const TerminalModes& modes);
