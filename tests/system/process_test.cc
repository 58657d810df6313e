// Children run through the machine layer: the exit code they hand back and the signals they get.
#include "system/process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>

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

}  // namespace
