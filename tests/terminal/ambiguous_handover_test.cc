// qx's one question about ambiguous-width characters: on a pseudo-terminal that answers as a
// narrow or a wide terminal would, or not at all, the answer lands in QX_AMBIGUOUS; a setting of
// the user's decides without a question; the terminal's modes and screen come back as they were.
#include "terminal/ambiguous_handover.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/terminal/pty_session.h"

namespace {

constexpr const char* QUESTION = "\x1b[6n";
constexpr const char* DONE = "handed over";

struct Handover {
  std::string sent;       // what the program sent to the terminal
  std::string setting;    // QX_AMBIGUOUS afterwards, "unset" when it is not set
  bool modesKept = false; // the terminal's modes afterwards as before
};

Handover HandOverOnPty(const char* before, const char* answer) {
  int result[2];
  EXPECT_EQ(pipe(result), 0);
  int master = -1;
  pid_t pid = ForkOnPty(&master, [&] {
    close(result[0]);
    setenv("TERM", "xterm-256color", 1);
    if (before != nullptr) setenv("QX_AMBIGUOUS", before, 1); else unsetenv("QX_AMBIGUOUS");
    struct termios modes {}, after {};
    tcgetattr(STDIN_FILENO, &modes);
    HandAmbiguousWidthOn();
    tcgetattr(STDIN_FILENO, &after);
    const char* setting = std::getenv("QX_AMBIGUOUS");
    std::string report = std::string(setting != nullptr ? setting : "unset") + "\n" +
                         (std::memcmp(&modes, &after, sizeof modes) == 0 ? "kept" : "changed");
    ssize_t ignored = write(result[1], report.data(), report.size());
    ignored = write(STDOUT_FILENO, DONE, std::strlen(DONE));
    (void)ignored;
    _exit(0);
  });
  close(result[1]);
  Handover run;
  if (ReadUntil(master, &run.sent, QUESTION, 2000, DONE) && answer != nullptr) Send(master, answer);
  ReadUntil(master, &run.sent, DONE, 2000);
  int status = 0;
  waitpid(pid, &status, 0);
  char buffer[64] = {};
  ssize_t count = read(result[0], buffer, sizeof buffer - 1);
  std::string report(buffer, count > 0 ? static_cast<size_t>(count) : 0);
  run.setting = report.substr(0, report.find('\n'));
  run.modesKept = report.ends_with("\nkept");
  close(result[0]);
  close(master);
  return run;
}

size_t Count(const std::string& bytes, const std::string& what) {
  size_t count = 0;
  for (size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) count++;
  return count;
}

TEST(AmbiguousHandover, TheAnswerOfOneQuestionGoesIntoTheEnvironment) {
  const struct {
    const char* story;
    const char* before;
    const char* answer;
    const char* setting;
  } cases[] = {
      {"a wide terminal", nullptr, "\x1b[2;3R", "wide"},
      {"a narrow terminal", nullptr, "\x1b[2;2R", "narrow"},
      {"a terminal that never answers", nullptr, nullptr, "narrow"},
      {"a setting of no meaning", "sideways", "\x1b[2;3R", "wide"},
  };
  for (const auto& c : cases) {
    Handover run = HandOverOnPty(c.before, c.answer);
    EXPECT_EQ(run.setting, c.setting) << c.story;
    EXPECT_EQ(Count(run.sent, QUESTION), 1u) << c.story;
    // Asked on the alternate screen, and back to the normal one after.
    size_t question = run.sent.find(QUESTION);
    EXPECT_LT(run.sent.find("\x1b[?1049h"), question) << c.story;
    EXPECT_NE(run.sent.find("\x1b[?1049l", question), std::string::npos) << c.story;
    EXPECT_TRUE(run.modesKept) << c.story;
  }
}

TEST(AmbiguousHandover, TheUsersOwnSettingDecidesWithoutAQuestion) {
  for (const char* setting : {"wide", "narrow"}) {
    Handover run = HandOverOnPty(setting, "\x1b[2;3R");
    EXPECT_EQ(run.setting, setting);
    EXPECT_EQ(run.sent, DONE) << "something was sent to the terminal";
    EXPECT_TRUE(run.modesKept);
  }
}

}  // namespace
