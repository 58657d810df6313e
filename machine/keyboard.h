// The keyboard services: blocking read, a look for a waiting key, and the SHIFT state. A pasted
// text is text: only ReadTextKey, which text fields read with, hands out its characters; every
// other reader drops them unseen, so a paste never acts as commands. Mouse reports come the same
// way, to the screens that ask for them; every other reader drops them.
#pragma once
#include "machine/key_code.h"
#include "machine/mouse_event.h"

// Waits until a key is pressed and takes it.
KeyCode ReadKey();
// The same, but a mouse report is taken as well: it answers KC_MOUSE, the report in LastMouseEvent.
KeyCode ReadKeyOrMouse();

// 1 when a key is waiting (it stays for ReadKey), else 0. While no key is waiting it waits for
// one, but never past the next whole second of the clock, so loops that redraw the clock between
// two looks do not spin.
int KeyAvailable();
// The same for a key or a mouse report, which stays for ReadKeyOrMouse.
int KeyOrMouseAvailable();

// As ReadKey, and the characters of a pasted text too.
KeyCode ReadTextKey();
// As ReadTextKey, and mouse reports too.
KeyCode ReadTextKeyOrMouse();

// Sends the screen as drawn to the display now; reading a key does it too, so only work that
// reads none for a while needs it.
void PresentScreen();

// Bit 0 is set when SHIFT was held with the key last read.
int ShiftState();

// The mouse report last taken.
const MouseEvent& LastMouseEvent();
