// Waiting for a key in a box while the title bar clock keeps running.
#pragma once
#include "machine/key_code.h"

// Redraws the clock and looks for a key until one is waiting, then takes it. The window and the
// attribute are those of the call again when it returns. Each look waits at most to the next
// whole second, so the wait uses next to no time of the processor.
KeyCode ReadKeyWithClock();
// The same for a key or a mouse report (KC_MOUSE, the report in LastMouseEvent).
KeyCode ReadKeyOrMouseWithClock();
