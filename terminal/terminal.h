// The terminal back end (terminfo): shows the console grid in the terminal and reads keys and
// mouse reports from it.
#pragma once

enum MouseUse { USE_MOUSE, NO_MOUSE };

enum class TerminalStart {
  STARTED,
  NOT_A_TERMINAL,          // standard input or output is no terminal
  TYPE_NOT_SET,            // TERM is not set
  UNKNOWN_TYPE,            // terminfo has no entry for $TERM
  NO_CURSOR_ADDRESSING,    // the entry (dumb, a printing terminal) cannot address the cursor
};

// Takes over the terminal, or says why it cannot be used. The terminal is given back as it was on
// every way out (normal exit, SIGINT, SIGQUIT, SIGTERM, SIGHUP, a crash or any other signal that
// ends a program). Mouse tracking is on while the program has the terminal, unless `mouse` is
// NO_MOUSE, QX_MOUSE=0 is in the environment or the terminal knows no mouse.
TerminalStart StartTerminal(MouseUse mouse = USE_MOUSE);
void StopTerminal();
