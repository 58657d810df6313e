// Decoding of terminal input: escape sequences of the special keys, control bytes, ASCII and
// UTF-8 text converted to Shift-JIS key codes. Sequences are framed as ECMA-48 frames them; ESC
// anywhere ends what was open and begins a new sequence, as in a terminal's own parser. A pasted
// text gives characters only: its line ends and tabs become blanks and nothing else in it is a key.
#include "terminal/key_decoder.h"

#include <string>
#include "terminal/sgr_mouse.h"
#include "machine/sjis.h"

namespace {

constexpr uint8_t ESC = 0x1B;
constexpr uint8_t BEL = 0x07;
constexpr uint8_t CTRL_L = 0x0C;
constexpr int ESCAPE_WAIT_MS = 35;
constexpr int SEQUENCE_WAIT_MS = 500;
constexpr int PASTE_WAIT_MS = 1000;
constexpr int PASTE_START = 200;
constexpr int PASTE_END = 201;

// Keys of the sequences ESC [ n ~ by their number n (xterm, VT220, rxvt and the Linux console).
struct NumberedKey {
  int number;
  KeyCode key;
};
constexpr NumberedKey NUMBERED_KEYS[] = {
    {1, KC_HOME_CLR}, {2, KC_INS},       {3, KC_DEL},      {4, KC_HELP},  {5, KC_ROLL_DOWN},
    {6, KC_ROLL_UP},  {7, KC_HOME_CLR},  {8, KC_HELP},     {11, KC_F1},   {12, KC_F2},
    {13, KC_F3},      {14, KC_F4},       {15, KC_F5},      {17, KC_F6},
};

// Keys of the sequences ESC [ ... x and ESC O x by their final byte x.
struct FinalKey {
  char final;
  KeyCode key;
};
constexpr FinalKey FINAL_KEYS[] = {
    {'A', KC_UP},       {'B', KC_DOWN}, {'C', KC_RIGHT}, {'D', KC_LEFT}, {'H', KC_HOME_CLR},
    {'F', KC_HELP},     {'P', KC_F1},   {'Q', KC_F2},    {'R', KC_F3},   {'S', KC_F4},
};

KeyCode KeyOfFinal(uint8_t final) {
  for (const FinalKey& entry : FINAL_KEYS) {
    if (entry.final == final) return entry.key;
  }
  return 0;
}

KeyCode KeyOfNumber(int number) {
  for (const NumberedKey& entry : NUMBERED_KEYS) {
    if (entry.number == number) return entry.key;
  }
  return 0;
}

// The xterm modifier parameter: 1 + a bit mask in which bit 0 is SHIFT.
bool ShiftInModifier(int modifier) { return modifier >= 2 && ((modifier - 1) & 1) != 0; }

bool IsFinal(uint8_t c) { return c >= 0x40 && c <= 0x7E; }

// Keys that type a character: a blank, ASCII text and the bytes of Shift-JIS characters.
bool IsTextKey(KeyCode key) { return key == KC_SPACE || (key >= 0x20 && key <= 0xFF && key != 0x7F); }

// Keeps a number read digit by digit within reach of an int, however many digits come.
void AddDigit(int& value, uint8_t digit) {
  if (value < 1000) value = value * 10 + (digit - '0');
}

// Events are made here only; each closes the bytes open so far plus the byte that closed it.
struct Emitter {
  KeyDecoder& d;
  std::vector<InputEvent>& events;
  bool afterReport = false;   // the last bytes closed in this read were an SGR mouse report

  // Closes the open bytes with the current one (`withByte`) or without it. Inside a paste this is
  // the one place that lets characters through as pasted and turns everything else into nothing.
  void Close(InputKind kind, bool withByte, KeyCode key = 0, bool shift = false) {
    if (d.inPaste && (kind != INPUT_KEY || !IsTextKey(key))) kind = INPUT_DROPPED;
    InputEvent event;
    event.kind = kind;
    event.pasted = kind == INPUT_KEY && d.inPaste;
    event.bytes = d.pending + (withByte ? 1 : 0);
    if (kind == INPUT_KEY) {
      event.count = 1;
      event.keys[0] = key;
      event.shift = shift;
    }
    events.push_back(event);
    d.pending = 0;
    d.state = IN_GROUND;
    afterReport = false;
  }
  void Key(KeyCode key, bool shift = false) { Close(INPUT_KEY, true, key, shift); }
  void Mouse(const MouseEvent& report) {
    Close(INPUT_MOUSE, true);
    if (events.back().kind == INPUT_MOUSE) events.back().mouse = report;
  }
  void Drop() { Close(INPUT_DROPPED, true); }
  // What was open ends before the current byte, which is then decoded on its own.
  void DropOpen() {
    if (d.pending > 0) Close(INPUT_DROPPED, false);
    d.state = IN_GROUND;
  }
  void Open(DecoderState state) {
    d.state = state;
    ++d.pending;
  }
};

void BeginCsi(KeyDecoder& d) {
  for (int& value : d.parameters) value = 0;
  d.parameterCount = 0;
  d.parametersValid = true;
  d.mouseReport = false;
}

// ESC [ < code ; column ; row M or m: a report of the mouse, or nothing when it is one no screen takes.
void MouseReportFinal(Emitter& out, uint8_t final) {
  KeyDecoder& d = out.d;
  MouseEvent report;
  bool taken = d.parametersValid && d.parameterCount == 3 &&
               ReadSgrMouseReport(d.parameters[0], d.parameters[1], d.parameters[2], static_cast<char>(final), &report);
  taken ? out.Mouse(report) : out.Drop();
  out.afterReport = true;
}

// Digits separated by ';'; anything else (private markers, sub-parameters) makes them no key's.
void CsiParameter(KeyDecoder& d, uint8_t c) {
  if (d.parameterCount == 0) d.parameterCount = 1;
  if (c == ';') {
    if (d.parameterCount == DECODER_PARAMETERS) {
      d.parametersValid = false;
    } else {
      ++d.parameterCount;
    }
  } else if (c >= '0' && c <= '9') {
    AddDigit(d.parameters[d.parameterCount - 1], c);
  } else {
    d.parametersValid = false;
  }
}

void CsiFinal(Emitter& out, uint8_t final) {
  KeyDecoder& d = out.d;
  if (d.mouseReport) return MouseReportFinal(out, final);
  if (!d.parametersValid) return out.Drop();
  bool marker = final == '~' && d.parameterCount == 1;
  if (marker && (d.parameters[0] == PASTE_START || d.parameters[0] == PASTE_END)) {
    out.Drop();
    d.inPaste = d.parameters[0] == PASTE_START;
    d.pasteAfterCr = false;
    return;
  }
  bool shift = ShiftInModifier(d.parameters[1]);
  KeyCode key = 0;
  if (final == '~') {
    key = KeyOfNumber(d.parameters[0]);
  } else if (final == 'Z') {
    key = KC_TAB;
    shift = true;
  } else if (d.parameters[0] <= 1) {
    // Lettered keys carry 1 (or nothing) first; other numbers are reports such as a cursor position.
    key = KeyOfFinal(final);
  }
  if (key == 0) return out.Drop();
  out.Key(key, shift);
}

size_t Utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Second bytes are narrowed after some leads so that overlong forms, surrogates and code
// points above U+10FFFF count as invalid.
bool IsUtf8Continuation(uint8_t lead, size_t index, uint8_t c) {
  if (index == 1) {
    if (lead == 0xE0) return c >= 0xA0 && c <= 0xBF;
    if (lead == 0xED) return c >= 0x80 && c <= 0x9F;
    if (lead == 0xF0) return c >= 0x90 && c <= 0xBF;
    if (lead == 0xF4) return c >= 0x80 && c <= 0x8F;
  }
  return c >= 0x80 && c <= 0xBF;
}

// A whole UTF-8 character as the key codes of its Shift-JIS bytes; one without a Shift-JIS form
// is dropped whole so that no half of it is ever typed.
void Utf8Character(Emitter& out) {
  KeyDecoder& d = out.d;
  std::string sjis = Utf8ToSjis(std::string_view(d.utf8, d.utf8Length));
  if (sjis.size() == 1) {
    uint8_t c = static_cast<uint8_t>(sjis[0]);
    bool typable = (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF);
    return typable ? out.Key(CharKey(c)) : out.Drop();
  }
  uint8_t first = sjis.size() == 2 ? static_cast<uint8_t>(sjis[0]) : 0;
  uint8_t second = sjis.size() == 2 ? static_cast<uint8_t>(sjis[1]) : 0;
  if (!IsSjisLead(first) || !IsSjisTrail(second)) return out.Drop();
  out.Key(first);
  out.events.back().keys[1] = second;
  out.events.back().count = 2;
}

// A pasted line end (CR, LF or CR LF) and a pasted tab are each one blank.
bool PastedBlank(Emitter& out, uint8_t c) {
  KeyDecoder& d = out.d;
  bool afterCr = d.pasteAfterCr;
  d.pasteAfterCr = c == 0x0D;
  if (c == 0x0A && afterCr) {
    out.Drop();
    return true;
  }
  if (c != 0x0D && c != 0x0A && c != 0x09) return false;
  out.Key(KC_SPACE);
  return true;
}

// A terminal writes a report whole, so an ESC in the same read right behind one is the start of
// the next report far more likely than a key pressed.
void OpenEscape(Emitter& out) {
  out.d.escapeBehindReport = out.d.mouseTracking && out.afterReport;
  out.Open(IN_ESCAPE);
}

void Ground(Emitter& out, uint8_t c) {
  KeyDecoder& d = out.d;
  if (d.inPaste && PastedBlank(out, c)) return;
  if (c == ESC) return OpenEscape(out);
  if (c == CTRL_L) return out.Close(INPUT_REPAINT, true);
  if (c == 0x7F || c == 0x08) return out.Key(KC_BS);
  if (c == 0x09) return out.Key(KC_TAB);
  if (c == 0x0D || c == 0x0A) return out.Key(KC_RETURN);
  if (c < 0x20) return out.Drop();
  if (c < 0x7F) return out.Key(CharKey(c));
  d.utf8Length = Utf8Length(c);
  if (d.utf8Length == 0) return out.Drop();
  d.utf8[0] = static_cast<char>(c);
  out.Open(IN_UTF8);
}

void Escape(Emitter& out, uint8_t c) {
  KeyDecoder& d = out.d;
  switch (c) {
    case '[':
      BeginCsi(d);
      return out.Open(IN_CSI);
    case 'O':
      BeginCsi(d);
      return out.Open(IN_SS3);
    case ']': case 'P': case 'X': case '^': case '_':
      return out.Open(IN_STRING);
    default:
      break;
  }
  // ESC before anything else is the ESC key pressed on its own; the next byte is a key of its own.
  out.Close(INPUT_KEY, false, KC_ESC);
  Ground(out, c);
}

// A '[' typed after ESC that no '<' followed: the key it is.
void ReleaseLateBracket(Emitter& out) { out.Close(INPUT_KEY, false, CharKey('[')); }

// One byte in the state the decoder is in. ESC is handled before this, everywhere.
void Step(Emitter& out, uint8_t c) {
  KeyDecoder& d = out.d;
  switch (d.state) {
    case IN_GROUND:
      return Ground(out, c);
    case IN_ESCAPE:
      return Escape(out, c);
    case IN_CSI:
      // The byte right after ESC [ (a late report's rest has had its '<' already).
      if (d.pending == 2 && !d.mouseReport) {
        if (c == '[') return out.Open(IN_LINUX_KEY);
        if (c == 'M') {
          d.bytesLeft = 3;
          return out.Open(IN_X10_MOUSE);
        }
        if (c == '<') {
          d.mouseReport = true;
          return out.Open(IN_CSI);
        }
      }
      if (c >= 0x30 && c <= 0x3F) {
        // After an intermediate byte a parameter byte still belongs to the sequence, which then
        // names no key.
        CsiParameter(d, c);
        return out.Open(IN_CSI);
      }
      if (c >= 0x20 && c <= 0x2F) {
        d.parametersValid = false;
        return out.Open(IN_CSI);
      }
      if (IsFinal(c)) return CsiFinal(out, c);
      break;
    case IN_LINUX_KEY:
      if (c >= 'A' && c <= 'E') return out.Key(static_cast<KeyCode>(KC_F1 + ((c - 'A') << 8)));
      if (IsFinal(c)) return out.Drop();
      break;
    case IN_X10_MOUSE:
      // Its three bytes are button and position, any value at all.
      if (--d.bytesLeft == 0) return out.Drop();
      return out.Open(IN_X10_MOUSE);
    case IN_SS3:
      if (c >= '0' && c <= '9') {
        AddDigit(d.parameters[1], c);
        return out.Open(IN_SS3);
      }
      if (IsFinal(c)) {
        KeyCode key = KeyOfFinal(c);
        return key != 0 ? out.Key(key, ShiftInModifier(d.parameters[1])) : out.Drop();
      }
      break;
    case IN_STRING:
      if (c == BEL) return out.Drop();
      return out.Open(IN_STRING);
    case IN_STRING_ESCAPE:
      if (c == '\\') return out.Drop();
      // The ESC ended the string and begins a sequence of its own.
      --d.pending;
      out.DropOpen();
      out.Open(IN_ESCAPE);
      return Step(out, c);
    case IN_UTF8:
      if (!IsUtf8Continuation(static_cast<uint8_t>(d.utf8[0]), d.pending, c)) break;
      d.utf8[d.pending] = static_cast<char>(c);
      if (d.pending + 1 < d.utf8Length) return out.Open(IN_UTF8);
      return Utf8Character(out);
    case IN_LATE_REPORT:
      d.state = IN_GROUND;
      if (c == '[') return out.Open(IN_LATE_BRACKET);
      return Ground(out, c);
    case IN_LATE_BRACKET:
      if (c == '<') {
        // The rest of a report whose ESC came too late: framed and read as ESC [ < would be.
        BeginCsi(d);
        d.mouseReport = true;
        return out.Open(IN_CSI);
      }
      ReleaseLateBracket(out);
      return Ground(out, c);
  }
  // A byte that cannot continue the open sequence or character ends it and is decoded itself.
  out.DropOpen();
  Ground(out, c);
}

void Feed(Emitter& out, uint8_t c) {
  if (c == ESC && out.d.state == IN_STRING) return out.Open(IN_STRING_ESCAPE);
  if (c == ESC && out.d.state == IN_ESCAPE) {
    out.Close(INPUT_KEY, false, KC_ESC);
    return OpenEscape(out);
  }
  if (c == ESC && out.d.state == IN_LATE_BRACKET) ReleaseLateBracket(out);
  if (c == ESC && out.d.state != IN_GROUND) out.DropOpen();
  Step(out, c);
}

}  // namespace

void DecodeInput(KeyDecoder& decoder, std::string_view bytes, std::vector<InputEvent>& events) {
  Emitter out{decoder, events};
  for (char c : bytes) Feed(out, static_cast<uint8_t>(c));
}

int DecoderWaitMs(const KeyDecoder& decoder) {
  if (decoder.inPaste) return PASTE_WAIT_MS;
  switch (decoder.state) {
    case IN_GROUND: return -1;
    case IN_ESCAPE: return decoder.escapeBehindReport ? SEQUENCE_WAIT_MS : ESCAPE_WAIT_MS;
    case IN_UTF8:
    case IN_LATE_BRACKET: return ESCAPE_WAIT_MS;
    // Counted from the ESC, which was the last byte.
    case IN_LATE_REPORT:
    default: return SEQUENCE_WAIT_MS;
  }
}

void DecodeTimeout(KeyDecoder& decoder, std::vector<InputEvent>& events) {
  Emitter out{decoder, events};
  bool loneEscape = decoder.state == IN_ESCAPE && !decoder.escapeBehindReport;
  if (decoder.state == IN_ESCAPE) out.Close(INPUT_KEY, false, KC_ESC);
  if (decoder.state == IN_LATE_BRACKET) ReleaseLateBracket(out);
  out.DropOpen();
  // The rest of a report may still come after an ESC that only seemed to stand alone.
  if (loneEscape && decoder.mouseTracking && !decoder.inPaste) decoder.state = IN_LATE_REPORT;
  decoder.inPaste = false;
}
