// The mouse reports of SGR mouse mode (1006): ESC [ < button ; column ; row, then M for a press
// or m for a release, read into a MouseEvent.
#pragma once
#include <string_view>

#include "machine/mouse_event.h"

// Reads the parameter text between "ESC [ <" and the final byte ("0;12;5") with that final byte.
// False for a report no screen takes (motion while a button is held, the wheel tilted sideways,
// extra buttons, a wheel let go) and for parameters that make no report; `event` is then untouched.
bool ReadSgrMouseReport(std::string_view parameters, char final, MouseEvent* event);
