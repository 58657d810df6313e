// The attributes every screen draws in: a colour in the low bits, 0x100 blinks, 0x200 reverses,
// 0x400 underlines.
#pragma once
#include <cstdint>

constexpr uint16_t ATTR_NORMAL = 0x0F;       // white, the text of every box and form
constexpr uint16_t ATTR_CHOSEN = 0x20E;      // reverse yellow: the row or answer under the cursor
constexpr uint16_t ATTR_HINT = 0x20F;        // reverse white: the editor's key on the title bar
constexpr uint16_t ATTR_STATUS = 0x0E;       // yellow: status lines and counts
constexpr uint16_t ATTR_RED = 4;             // Sundays, holidays, what is important
constexpr uint16_t ATTR_BLINK = 0x10F;       // blinking white: what is running or being done now
constexpr uint16_t ATTR_UNAVAILABLE = 1;     // blue: a choice that cannot be taken
constexpr uint16_t ATTR_KEY_LABEL = 0x40F;   // underlined white: the editor's command keys

constexpr uint16_t ATTR_REVERSE = 0x200;     // added to a colour: today in the calendar

constexpr uint16_t FRAME_GREEN = 2;          // a box that is being edited or read
constexpr uint16_t FRAME_CYAN = 3;           // a box at rest
constexpr uint16_t FRAME_RED = 4;            // a message or a wait
