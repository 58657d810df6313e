// The wrapper qx: starts qxmenu beside it, and after each launch runs QX3_TEMP.BAT and starts the
// launcher again, until the user quits.
#pragma once

// The whole run of qx with its command line; its exit code (0 after the user quit).
int RunWrapper(int argc, const char* const* argv);
