// The bytes that take a terminal out of full-screen use, from its terminfo entry: the one list
// for the terminal back end's every way out and for the wrapper after a launcher that died.
#pragma once
#include <string>

#include "terminal/capability_bytes.h"

// The input modes the programs run with: bracketed paste, so that a pasted text comes between
// markers and is never taken for keys, and where the mouse is wanted button tracking with SGR
// reports (modes 1000 and 1006).
constexpr const char* INPUT_MODES_ON = "\x1b[?2004h";
constexpr const char* MOUSE_MODES_ON = "\x1b[?1000h\x1b[?1006h";
// All of them off, whichever were on: tracking left on would have the shell after us take every
// click as typed text.
constexpr const char* INPUT_MODES_OFF = "\x1b[?2004l\x1b[?1006l\x1b[?1000l";

// True when the entry loaded now knows mouse reports (it has kmous): only such a terminal gets
// mouse tracking switched on.
bool TerminalHasMouse();

// The input modes off, normal attributes, the cursor's own style, the cursor shown, and back to
// the normal screen, as the entry loaded now (by the terminal back end, or by ResetTerminalScreen) writes them.
std::string TerminalResetBytes();

// For a program that does not draw itself, after a child ended in full-screen use without putting
// the terminal back: writes those bytes of $TERM's entry to standard output.
void ResetTerminalScreen();
