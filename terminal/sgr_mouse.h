// The mouse reports of SGR mouse mode (1006): ESC [ < code ; column ; row, then M for a press or
// m for a release, read into a MouseEvent.
#pragma once
#include "machine/mouse_event.h"

// The report of button code `code` at (column, row) with final byte `final`. False for a report
// no screen takes (motion: a drag or a move with no button held; the wheel tilted sideways,
// extra buttons, a wheel let go) and for numbers that make no report; `event` is then untouched.
bool ReadSgrMouseReport(int code, int column, int row, char final, MouseEvent* event);
