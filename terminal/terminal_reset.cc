// The way out of full-screen use, read from the terminal's terminfo entry.
#include "terminal/terminal_reset.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include "terminal/capability_bytes.h"

bool TerminalHasMouse() { return TerminalCapability("kmous") != nullptr; }

std::string TerminalResetBytes() {
  std::string bytes = INPUT_MODES_OFF;
  bytes += CapabilityBytes("sgr0");
  // Only a terminal that can change the cursor's style has it changed, and gets it reset.
  if (TerminalCapability("Ss") != nullptr) bytes += CapabilityBytes("Se");
  bytes += CapabilityBytes("cnorm");
  bytes += CapabilityBytes("rmcup");
  return bytes;
}

void ResetTerminalScreen() {
  if (!isatty(STDOUT_FILENO)) return;
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return;
  std::string bytes = TerminalResetBytes();
  del_curterm(cur_term);
  ssize_t ignored = write(STDOUT_FILENO, bytes.data(), bytes.size());
  (void)ignored;
}
