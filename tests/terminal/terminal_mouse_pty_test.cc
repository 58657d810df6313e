// The terminal back end's mouse on a pseudo-terminal: tracking switched on at the start and off at
// the end (or never, with --no-mouse or QX_MOUSE=0), reports on the 80 x 25 grid handed over with
// their double clicks marked, reports past it dropped, and a wheel burst held to a short backlog.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "terminal/input_queue.h"
#include "machine/key_code.h"
#include "machine/keyboard.h"
#include "terminal/terminal.h"
#include "machine/text_console.h"
#include "tests/terminal/pty_session.h"

namespace {

constexpr const char* READY = "ready";
constexpr const char* TRACKING_ON = "\x1b[?1000h\x1b[?1006h";
constexpr const char* TRACKING_OFF = "\x1b[?1006l\x1b[?1000l";

// The child: the program on the terminal, reading until q; every mouse report it is handed goes
// to `reportPipe`.
[[noreturn]] void RunChild(MouseUse use, const char* mouseSetting, int reportPipe) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LANG", "C.UTF-8", 1);
  setenv("QX_AMBIGUOUS", "narrow", 1);
  if (mouseSetting != nullptr) {
    setenv("QX_MOUSE", mouseSetting, 1);
  } else {
    unsetenv("QX_MOUSE");
  }
  if (StartTerminal(use) != TerminalStart::STARTED) _exit(2);
  GotoXY(1, 25);
  ConsolePuts(READY);
  while (ReadKeyOrMouse() != 'q') {
    MouseEvent report = LastMouseEvent();
    ssize_t ignored = write(reportPipe, &report, sizeof report);
    (void)ignored;
    // Slower than the terminal, so that what comes in a burst waits in the queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  StopTerminal();
  _exit(0);
}

struct MouseRun {
  std::string started;   // what was sent up to the complete first picture
  std::string ended;     // what was sent after it
  std::vector<MouseEvent> reports;
  int exitStatus = -1;
};

std::string Report(int code, int column, int row, char final) {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" + std::to_string(row) + final;
}

// Runs the program on an 80 x 25 pseudo-terminal and types `input` (reads of it, a moment apart),
// then q.
MouseRun RunOnPty(MouseUse use, const char* mouseSetting, const std::vector<std::string>& input) {
  MouseRun run;
  int reportPipe[2];
  if (pipe(reportPipe) != 0) return run;
  int master = -1;
  pid_t child = ForkOnPty(&master, [&] {
    close(reportPipe[0]);
    RunChild(use, mouseSetting, reportPipe[1]);
  });
  if (child < 0) return run;
  close(reportPipe[1]);
  ReadUntil(master, &run.started, READY, 5000);
  for (const std::string& bytes : input) {
    Send(master, bytes);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  Send(master, "q");
  ReadUntil(master, &run.ended, "\x1b[?1049l", 5000);
  int status = 0;
  waitpid(child, &status, 0);
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  MouseEvent report;
  while (read(reportPipe[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report)) run.reports.push_back(report);
  close(reportPipe[0]);
  close(master);
  return run;
}

TEST(TerminalMousePtyTest, TrackingIsOnWhileTheProgramRunsAndReportsOnTheGridArrive) {
  std::string wheelBurst;
  for (int k = 0; k < 20; ++k) wheelBurst += Report(65, 40, 10, 'M');
  MouseRun run = RunOnPty(USE_MOUSE, nullptr,
                          {Report(0, 81, 5, 'M') + Report(0, 5, 26, 'M'),   // past the grid
                           Report(0, 5, 5, 'M') + Report(0, 5, 5, 'm') + Report(0, 5, 5, 'M'), wheelBurst});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.started.find(TRACKING_ON), std::string::npos);
  EXPECT_NE(run.ended.find(TRACKING_OFF), std::string::npos);
  EXPECT_EQ(run.ended.find(TRACKING_ON), std::string::npos);
  ASSERT_GE(run.reports.size(), 4u);
  EXPECT_TRUE(IsClick(run.reports[0]));
  EXPECT_EQ(run.reports[0].column, 5);
  EXPECT_EQ(run.reports[0].row, 5);
  EXPECT_FALSE(run.reports[0].doubleClick);
  EXPECT_FALSE(run.reports[1].pressed);
  EXPECT_TRUE(run.reports[2].doubleClick) << "the second press on the cell at once";
  size_t wheels = run.reports.size() - 3;
  EXPECT_GE(wheels, 1u);
  EXPECT_LE(wheels, static_cast<size_t>(WHEEL_BACKLOG)) << "twenty turns of the wheel at once";
  for (size_t k = 3; k < run.reports.size(); ++k) EXPECT_EQ(run.reports[k].button, MOUSE_WHEEL_DOWN);
}

TEST(TerminalMousePtyTest, WithoutTheMouseTrackingStaysOffAndReportsAreDropped) {
  struct Case {
    const char* what;
    MouseUse use;
    const char* setting;
  };
  for (const Case& c : {Case{"--no-mouse", NO_MOUSE, nullptr}, Case{"QX_MOUSE=0", USE_MOUSE, "0"}}) {
    MouseRun run = RunOnPty(c.use, c.setting, {Report(0, 5, 5, 'M') + Report(0, 5, 5, 'm')});
    EXPECT_EQ(run.exitStatus, 0) << c.what;
    EXPECT_EQ(run.started.find("\x1b[?1000h"), std::string::npos) << c.what;
    EXPECT_TRUE(run.reports.empty()) << c.what;
  }
  MouseRun run = RunOnPty(USE_MOUSE, "1", {Report(0, 5, 5, 'M')});
  EXPECT_NE(run.started.find(TRACKING_ON), std::string::npos) << "QX_MOUSE=1 keeps the mouse";
  EXPECT_EQ(run.reports.size(), 1u);
}

}  // namespace
