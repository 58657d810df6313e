// The terminal back end (ncursesw): shows the console grid in the terminal and reads keys from it.
#pragma once

// Takes over the terminal; false when standard input or output is no terminal. The terminal is
// given back as it was on every way out (normal exit, SIGINT, SIGTERM, SIGHUP, a crash).
bool StartTerminal();
void StopTerminal();
