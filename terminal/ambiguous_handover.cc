// The probe run once by a program that draws nothing itself, on a terminal borrowed for it.
#include "terminal/ambiguous_handover.h"

#include <curses.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "terminal/ambiguous_probe.h"
#include "terminal/capability_bytes.h"

namespace {

bool UserSetWidth() {
  const char* setting = std::getenv("QX_AMBIGUOUS");
  return setting != nullptr && (std::strcmp(setting, "wide") == 0 || std::strcmp(setting, "narrow") == 0);
}

void Send(const std::string& bytes) {
  ssize_t ignored = write(STDOUT_FILENO, bytes.data(), bytes.size());
  (void)ignored;
}

}  // namespace

void HandAmbiguousWidthOn() {
  if (UserSetWidth() || !isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return;
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return;
  // The probe draws a character: on the alternate screen it leaves the shell's screen as it was.
  std::string enter = CapabilityBytes("smcup"), leave = CapabilityBytes("rmcup");
  del_curterm(cur_term);
  struct termios saved {};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
  struct termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  quiet.c_cc[VMIN] = 1;
  quiet.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &quiet) != 0) return;
  Send(enter);
  std::string typedAhead;
  AmbiguousWidth width = FindAmbiguousWidth(&typedAhead);
  Send(leave);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  setenv("QX_AMBIGUOUS", width == AMBIGUOUS_WIDE ? "wide" : "narrow", 1);
}
