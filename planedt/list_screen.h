// The editor's list screen: title box, five framed entry rows, the count and the command bar on
// line 25, and the one-key question asked there.
#pragma once
#include "machine/key_code.h"
#include "planedt/line_window.h"

constexpr int LIST_ROWS = 5;

// The bytes of a text shown on a row; longer texts are cut there, never in a character.
constexpr size_t TEXT_SHOWN_BYTES = 70;

// Title box, the frames of the five rows with their joins, and the command bar.
void ListScreen();
// Line 25: the six commands.
void CommandBar();
// Asks with `message` on line 25, puts the command bar back and returns the key pressed.
KeyCode ConfirmPrompt(const char* message);
// Tells on line 25 why a rewrite changed nothing (the file could not be written, or another
// editor was using it), until a key is pressed.
void ReportRewriteFailure(int result);
// Tells on line 25 that the file had changed since the list was read and the list is new, until
// a key is pressed.
void ReportListReread();

// The count and the five rows from slot `top`, the mark on row `cursor`.
void DrawListRows(const LineWindow& window, int top, int cursor, int currentYear);
