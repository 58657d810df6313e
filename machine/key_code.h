// Key values as the PC-98 keyboard BIOS gives them: scan code in the high byte, character in the low byte.
#pragma once
#include <cstdint>

#include "machine/mouse_event.h"

using KeyCode = uint16_t;

constexpr KeyCode KC_ESC = 0x001B;
constexpr KeyCode KC_BS = 0x0E08;
constexpr KeyCode KC_TAB = 0x0F09;
constexpr KeyCode KC_RETURN = 0x1C0D;
constexpr KeyCode KC_SPACE = 0x3420;
constexpr KeyCode KC_ROLL_UP = 0x3600;
constexpr KeyCode KC_ROLL_DOWN = 0x3700;
constexpr KeyCode KC_INS = 0x3800;
constexpr KeyCode KC_DEL = 0x3900;
constexpr KeyCode KC_UP = 0x3A00;
constexpr KeyCode KC_LEFT = 0x3B00;
constexpr KeyCode KC_RIGHT = 0x3C00;
constexpr KeyCode KC_DOWN = 0x3D00;
constexpr KeyCode KC_HOME_CLR = 0x3E00;
constexpr KeyCode KC_HELP = 0x3F00;
constexpr KeyCode KC_F1 = 0x6200;
constexpr KeyCode KC_F2 = 0x6300;
constexpr KeyCode KC_F3 = 0x6400;
constexpr KeyCode KC_F4 = 0x6500;
constexpr KeyCode KC_F5 = 0x6600;
constexpr KeyCode KC_F6 = 0x6700;
// No key of the keyboard: what ReadKeyOrMouse answers for a mouse report (see LastMouseEvent).
constexpr KeyCode KC_MOUSE = 0xFF00;

// A key as read, with how it came: SHIFT held, or part of a text pasted into the terminal; or a
// mouse report (key KC_MOUSE).
struct TypedKey {
  KeyCode key = 0;
  bool shift = false;
  bool pasted = false;
  MouseEvent mouse;
};

// The character byte of a key; letters, digits and symbols are matched on it alone.
constexpr uint8_t KeyChar(KeyCode key) { return static_cast<uint8_t>(key & 0xFF); }

// A printable byte typed on the keyboard (ASCII, or one byte of a Shift-JIS character).
constexpr KeyCode CharKey(uint8_t c) { return c == ' ' ? KC_SPACE : static_cast<KeyCode>(c); }
