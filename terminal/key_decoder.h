// Decoding of the bytes a terminal sends into the keyboard's KeyCodes and mouse reports: one
// state machine that takes every control sequence whole, whatever its length and however the
// reads cut it, and marks the text of a bracketed paste as pasted.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>
#include "machine/key_code.h"
#include "machine/mouse_event.h"

enum InputKind : uint8_t {
  INPUT_KEY,      // `keys` holds the key codes
  INPUT_DROPPED,  // bytes that stand for nothing: an unknown sequence, invalid or unconvertible
                  // text, a control byte without a key
  INPUT_REPAINT,  // Ctrl-L: the whole screen is to be sent again
  INPUT_MOUSE,    // an SGR mouse report, in `mouse` (its time not set)
};

struct InputEvent {
  InputKind kind = INPUT_DROPPED;
  size_t bytes = 0;      // input bytes it stands for, counted across reads
  int count = 0;         // key codes in `keys`: 1, or 2 for a double-byte Shift-JIS character
  KeyCode keys[2] = {0, 0};
  bool shift = false;    // SHIFT was held with the key
  bool pasted = false;   // the key is a character of a pasted text
  MouseEvent mouse;
};

enum DecoderState : uint8_t {
  IN_GROUND,
  IN_ESCAPE,         // after ESC
  IN_CSI,            // ESC [ and parameter or intermediate bytes, up to the final byte
  IN_LINUX_KEY,      // ESC [ [, the Linux console's F1 to F5, one byte to come
  IN_X10_MOUSE,      // ESC [ M, an old-style mouse report, three bytes to come
  IN_SS3,            // ESC O and modifier digits, up to the final byte
  IN_STRING,         // OSC, DCS, SOS, PM or APC, up to BEL or ESC backslash
  IN_STRING_ESCAPE,  // ESC inside such a string
  IN_UTF8,           // a UTF-8 character begun
  IN_LATE_REPORT,    // after a lone ESC taken as the key with tracking on: a report's rest may follow
  IN_LATE_BRACKET,   // its '[' come, held until the '<' of a report or another byte
};

constexpr int DECODER_PARAMETERS = 4;

// What the decoder keeps between reads. Only the decoding functions change it.
struct KeyDecoder {
  DecoderState state = IN_GROUND;
  size_t pending = 0;                   // bytes of the open sequence or character
  int parameters[DECODER_PARAMETERS] = {0, 0, 0, 0};
  int parameterCount = 0;
  bool parametersValid = true;          // only digits and ';', no intermediate bytes
  bool mouseReport = false;             // the sequence began ESC [ <, as SGR mouse reports do
  int bytesLeft = 0;                    // of a mouse report
  char utf8[4] = {0, 0, 0, 0};
  size_t utf8Length = 0;                // of the character begun
  bool inPaste = false;                 // between the paste markers ESC [ 200 ~ and ESC [ 201 ~
  bool pasteAfterCr = false;            // a pasted CR came last, so an LF after it is the same line end
  bool mouseTracking = false;           // set by the terminal while it sends mouse reports
  bool escapeBehindReport = false;      // the open ESC came right behind a mouse report, in one read
};

// Decodes `bytes` after those decoded before, appending what they complete to `events`; a
// sequence or character they leave open stays in the decoder for the next read.
void DecodeInput(KeyDecoder& decoder, std::string_view bytes, std::vector<InputEvent>& events);

// How long the decoder waits for more bytes, counted from the last byte: -1 when nothing is open.
// A lone ESC or a character cut short waits briefly; a sequence begun waits longer, so that its
// rest, arriving late, is not taken for keys; a paste waits a second for its end marker. With
// mouse tracking on, an ESC right behind a report in the same read (a flood of reports cut
// after an ESC) waits as a begun sequence, and after a lone ESC taken as the key the rest of a
// report is still one for as long as a begun sequence waits.
int DecoderWaitMs(const KeyDecoder& decoder);

// No more bytes came within DecoderWaitMs: a lone ESC is the ESC key; anything else open is
// dropped whole, and a paste ends as if its end marker had come.
void DecodeTimeout(KeyDecoder& decoder, std::vector<InputEvent>& events);
