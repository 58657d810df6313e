// Scripting the headless back end with bytes as a terminal sends them (UTF-8 text, escape
// sequences, paste markers, SGR mouse reports), decoded as the terminal back end decodes them.
#pragma once
#include <string_view>
#include <vector>
#include "machine/headless.h"
#include "terminal/key_decoder.h"

inline void PushTerminalInput(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  DecodeInput(decoder, bytes, events);
  DecodeTimeout(decoder, events);
  for (const InputEvent& event : events) {
    if (event.kind == INPUT_MOUSE) PushMouse(event.mouse);
    for (int k = 0; k < event.count; ++k) PushTypedKey(TypedKey{event.keys[k], event.shift, event.pasted, {}});
  }
}
