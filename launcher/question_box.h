// The launcher's yes/no question inside a box, starting on "no".
#pragma once
#include <cstdint>
#include <string_view>

#include "machine/key_code.h"
#include "machine/mouse_event.h"
#include "screen/rect.h"

// Shows "Y:<verb>" and "N:中止" at window position (x, y) of the current box and waits, with the
// clock running, for RETURN or ESC; left and right choose, 'y' answers yes at once, 'n' no.
// `closingLetter` (lower case, or 0 for none) also ends the box as no. 1 when answered yes.
// A click on a choice takes it at once.
int AskYesNo(int x, int y, const char* verb, uint8_t closingLetter);

// The choices `yes` and `no` at window position (x, y), the chosen one (0 yes, 1 no) in reverse
// yellow; the attribute is ATTR_NORMAL afterwards.
void DrawYesNo(int x, int y, std::string_view yes, std::string_view no, int choice);

// A click on one of the choices DrawYesNo drew in `window` answers the question: `choice` takes
// it and `key` becomes RETURN for yes, ESC for no. Any other report changes neither.
void AnswerByClick(const MouseEvent& click, const Rect& window, int x, int y, std::string_view yes,
                   std::string_view no, int& choice, KeyCode& key);
