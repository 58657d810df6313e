// The keyboard services: blocking read, a look for a waiting key, and the SHIFT state. A pasted
// text is text: only ReadTextKey, which text fields read with, hands out its characters; every
// other reader drops them unseen, so a paste never acts as commands.
#pragma once
#include "machine/key_code.h"

// Waits until a key is pressed and takes it.
KeyCode ReadKey();

// 1 when a key is waiting (it stays for ReadKey), else 0. While no key is waiting it waits for
// one, but never past the next whole second of the clock, so loops that redraw the clock between
// two looks do not spin.
int KeyAvailable();

// As ReadKey, and the characters of a pasted text too.
KeyCode ReadTextKey();

// Sends the screen as drawn to the display now; reading a key does it too, so only work that
// reads none for a while needs it.
void PresentScreen();

// Bit 0 is set when SHIFT was held with the key last read.
int ShiftState();
