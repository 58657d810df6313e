// Children run through the machine layer: the exit code they hand back and the signals they get.
#include "system/process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <sstream>
#include <string>

#include "tests/temp_dir.h"

namespace {

int Shell(const std::string& script) { return RunProcess("/bin/sh", {"sh", "-c", script}); }

TEST(Process, ExitCodeIsTheStatusOr128PlusTheEndingSignal) {
  const struct {
    const char* script;
    int code;
  } cases[] = {
      {"exit 0", 0},
      {"exit 3", 3},
      {"exit 255", 255},
      {"kill -TERM $$", 128 + SIGTERM},
      {"kill -KILL $$", 128 + SIGKILL},
  };
  for (const auto& c : cases) EXPECT_EQ(Shell(c.script), c.code) << c.script;
}

TEST(Process, AProgramThatCannotBeExecutedGives127) {
  EXPECT_EQ(RunProcess("/nonexistent/program", {"program"}), 127);
}

// Ctrl-C reaches the whole foreground group: the child ends by it, the caller does not.
TEST(Process, AnInterruptEndsTheChildNotTheCaller) {
  struct sigaction before {}, after {};
  sigaction(SIGINT, nullptr, &before);
  EXPECT_EQ(Shell("kill -INT $PPID; kill -INT $$; sleep 1; exit 0"), 128 + SIGINT);
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);   // the caller's own action is back afterwards
}

// The first number in `path` once the file holds a whole line; 0 when it never does.
pid_t PidWrittenTo(const std::string& path) {
  for (int tries = 0; tries < 1000; ++tries) {
    std::string text = ReadBytes(path);
    if (!text.empty() && text.back() == '\n') return static_cast<pid_t>(std::stol(text));
    usleep(10000);
  }
  return 0;
}

// Whether the process is gone (or only a zombie waiting for init), looked at until it is or ten
// seconds have passed.
bool EndsSoon(pid_t pid) {
  for (int tries = 0; tries < 1000; ++tries) {
    std::string stat = ReadBytes("/proc/" + std::to_string(pid) + "/stat");
    size_t state = stat.rfind(')');
    if (stat.empty() || (state != std::string::npos && stat.compare(state, 3, ") Z") == 0)) return true;
    usleep(10000);
  }
  return false;
}

bool GroupEndsSoon(int group) {
  for (int tries = 0; tries < 1000; ++tries) {
    if (!ProcessGroupRunning(group)) return true;
    usleep(10000);
  }
  return false;
}

// A command in a group of its own, in a session without the terminal, its output nowhere, the
// additions in its environment; running while any process of it runs, also after its first ended.
TEST(Process, AProcessGroupRunsApartAndIsRunningWhileAnyOfItRuns) {
  TempDir dir("process-group");
  std::string script = "echo \"$(ps -o pgid= -p $$) $(ps -o sid= -p $$) $GREETING\" >\"$1/ids\"; echo on-output; "
                       "(trap '' TERM; sleep 0.5; echo $$ >\"$1/later\") & echo $$ >\"$1/first\"";
  int group = StartProcessGroup("/bin/sh", {"sh", "-c", script, "sh", dir.path}, {{"GREETING", "hello"}});
  ASSERT_GT(group, 0);
  ASSERT_EQ(PidWrittenTo(dir.path + "first"), group);
  EXPECT_TRUE(ProcessGroupRunning(group)) << "the subshell still sleeps";
  ASSERT_NE(PidWrittenTo(dir.path + "later"), 0);
  EXPECT_TRUE(GroupEndsSoon(group));
  std::istringstream ids(ReadBytes(dir.path + "ids"));
  int processGroup = 0, session = 0;
  std::string greeting;
  ids >> processGroup >> session >> greeting;
  EXPECT_EQ(processGroup, group);
  EXPECT_EQ(session, group);
  EXPECT_EQ(greeting, "hello");
}

// The request reaches every process of the group, the program's children too; one that ignores
// it is ended by the force.
TEST(Process, ASignalToTheGroupReachesEveryProcessOfIt) {
  TempDir dir("process-group");
  std::string script = "sleep 300 & echo $! >\"$1/child\"; trap '' TERM; while :; do sleep 1; done";
  int group = StartProcessGroup("/bin/sh", {"sh", "-c", script, "sh", dir.path}, {});
  ASSERT_GT(group, 0);
  pid_t child = PidWrittenTo(dir.path + "child");
  ASSERT_NE(child, 0);
  SignalProcessGroup(group, SIGTERM);
  EXPECT_TRUE(EndsSoon(child)) << "the child asked to stop";
  EXPECT_TRUE(ProcessGroupRunning(group)) << "the shell ignores the request";
  SignalProcessGroup(group, SIGKILL);
  EXPECT_TRUE(GroupEndsSoon(group));
}

// A program killed outright leaves no command running: the kernel asks it to stop in its place.
TEST(Process, AProcessGroupIsAskedToStopWhenItsStarterIsKilled) {
  TempDir dir("process-group");
  pid_t starter = fork();
  if (starter == 0) {
    StartProcessGroup("/bin/sh", {"sh", "-c", "echo $$ >\"$1/command\"; exec sleep 300", "sh", dir.path}, {});
    pause();
    _exit(0);
  }
  pid_t command = PidWrittenTo(dir.path + "command");
  ASSERT_NE(command, 0);
  EXPECT_EQ(kill(command, 0), 0) << "it runs while its starter runs";
  kill(starter, SIGKILL);
  int status = 0;
  waitpid(starter, &status, 0);
  EXPECT_TRUE(EndsSoon(command));
}

}  // namespace
