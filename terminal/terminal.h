// The terminal back end (terminfo): shows the console grid in the terminal and reads keys and
// mouse reports from it.
#pragma once

enum MouseUse { USE_MOUSE, NO_MOUSE };

// Takes over the terminal; false when standard input or output is no terminal. The terminal is
// given back as it was on every way out (normal exit, SIGINT, SIGTERM, SIGHUP, a crash). Mouse
// tracking is on while the program has the terminal, unless `mouse` is NO_MOUSE, QX_MOUSE=0 is
// in the environment or the terminal knows no mouse.
bool StartTerminal(MouseUse mouse = USE_MOUSE);
void StopTerminal();
