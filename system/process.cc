// Children with the terminal: forked, executed and waited for, and the one rule of their exit code;
// the program that takes this process's place.
#include "system/process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "system/ending_signals.h"

namespace {

// A handler of ours must not run in the child in the moment before exec puts it to default; the
// signals we ignore for the child's sake, and every blocked one, are the child's again.
void ResetSignalsInChild() {
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction action {};
    if (signal == SIGKILL || signal == SIGSTOP || sigaction(signal, nullptr, &action) != 0) continue;
    bool caught = (action.sa_flags & SA_SIGINFO) != 0 ||
                  (action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN);
    if (caught || signal == SIGINT || signal == SIGQUIT) std::signal(signal, SIG_DFL);
  }
  RestoreFileSizeSignalInChild();
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

int ExitCode(int waitStatus) {
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

}  // namespace

int RunProcess(const std::string& path, const std::vector<std::string>& arguments, int* endingSignal) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  struct sigaction ignore {}, savedInterrupt {}, savedQuit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &savedInterrupt);
  sigaction(SIGQUIT, &ignore, &savedQuit);
  std::fflush(nullptr);
  int code = PROCESS_NOT_STARTED;
  if (endingSignal != nullptr) *endingSignal = 0;
  pid_t child = fork();
  if (child == 0) {
    ResetSignalsInChild();
    execv(path.c_str(), argv.data());
    std::fprintf(stderr, "%s: cannot start %s: %s\n", program_invocation_short_name, path.c_str(),
                 std::strerror(errno));
    _exit(127);
  }
  if (child > 0) {
    int waitStatus = 0;
    while (waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    code = ExitCode(waitStatus);
    if (endingSignal != nullptr && WIFSIGNALED(waitStatus)) *endingSignal = WTERMSIG(waitStatus);
  }
  sigaction(SIGINT, &savedInterrupt, nullptr);
  sigaction(SIGQUIT, &savedQuit, nullptr);
  return code;
}

std::string RunningProgramFile() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  return length > 0 && length < static_cast<ssize_t>(sizeof path) ? std::string(path, length) : "";
}

int ReplaceProcess(const std::string& path, char* const* argv) {
  std::fflush(nullptr);
  execv(path.c_str(), argv);
  return errno;
}

int StartProcessGroup(const std::string& path, const std::vector<std::string>& arguments,
                      const EnvironmentAdditions& added) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::fflush(nullptr);
  pid_t parent = getpid();
  pid_t child = fork();
  if (child < 0) return PROCESS_NOT_STARTED;
  if (child == 0) {
    ResetSignalsInChild();
    setsid();
    // A program killed outright cannot end its group itself; the kernel asks in its place.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(0);
    int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2 && null >= 0; ++fd) dup2(null, fd);
    if (null > 2) close(null);
    for (const auto& [name, value] : added) setenv(name.c_str(), value.c_str(), 1);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  return child;
}

bool ProcessGroupRunning(int group) {
  // The first process runs while it is not reaped (its group may not be made yet, just after the
  // fork); once it ended, the rest of its group may run on.
  int waitStatus = 0;
  pid_t waited;
  while ((waited = waitpid(group, &waitStatus, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (waited == 0) return true;
  return kill(-group, 0) == 0 || errno == EPERM;
}

void SignalProcessGroup(int group, int signal) { kill(-group, signal); }

TerminalModes SaveTerminalModes() {
  TerminalModes modes;
  modes.saved = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &modes.modes) == 0;
  return modes;
}

void RestoreTerminalModes(const TerminalModes& modes) {
  if (modes.saved) tcsetattr(STDIN_FILENO, TCSANOW, &modes.modes);
}
