// Decoding of terminal input: escape sequences of the special keys, control bytes, ASCII and
// UTF-8 text converted to Shift-JIS key codes.
#include "machine/key_decoder.h"

#include <cstdint>
#include <string>
#include "machine/sjis.h"

namespace {

constexpr uint8_t ESC = 0x1B;
// Escape sequences of keys are short; anything longer is line noise and is skipped.
constexpr size_t MAX_SEQUENCE = 32;
constexpr int MAX_PARAMETERS = 4;

DecodedKey Key(KeyCode key, size_t used, bool shift = false) {
  DecodedKey result;
  result.status = KEY_DECODED;
  result.used = used;
  result.count = 1;
  result.keys[0] = key;
  result.shift = shift;
  return result;
}

DecodedKey Skip(size_t used) {
  DecodedKey result;
  result.status = KEY_SKIPPED;
  result.used = used;
  return result;
}

DecodedKey NeedMore() {
  DecodedKey result;
  result.status = KEY_NEED_MORE;
  return result;
}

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

struct Parameters {
  int values[MAX_PARAMETERS] = {0, 0, 0, 0};
  int count = 0;
  bool valid = true;
};

// Digits separated by ';'; anything else (private markers, sub-parameters) makes them invalid.
Parameters ParseParameters(std::string_view text) {
  Parameters result;
  if (text.empty()) return result;
  result.count = 1;
  for (char c : text) {
    if (c == ';') {
      if (result.count == MAX_PARAMETERS) {
        result.valid = false;
        return result;
      }
      ++result.count;
    } else if (c >= '0' && c <= '9') {
      int& value = result.values[result.count - 1];
      if (value < 1000) value = value * 10 + (c - '0');
    } else {
      result.valid = false;
    }
  }
  return result;
}

// The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
DecodedKey DecodeLinuxFunctionKey(std::string_view bytes) {
  if (bytes.size() < 4) return NeedMore();
  uint8_t final = static_cast<uint8_t>(bytes[3]);
  if (final >= 'A' && final <= 'E') return Key(static_cast<KeyCode>(KC_F1 + ((final - 'A') << 8)), 4);
  return Skip(final >= 0x40 && final <= 0x7E ? 4 : 3);
}

// ESC [ parameters intermediates final, as ECMA-48 frames it.
DecodedKey DecodeCsi(std::string_view bytes) {
  if (bytes.size() > 2 && bytes[2] == '[') return DecodeLinuxFunctionKey(bytes);
  size_t i = 2;
  while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;
  size_t parametersEnd = i;
  while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) ++i;
  if (i >= MAX_SEQUENCE) return Skip(i);
  if (i == bytes.size()) return NeedMore();
  uint8_t final = static_cast<uint8_t>(bytes[i]);
  if (final < 0x40 || final > 0x7E) return Skip(i);
  size_t used = i + 1;
  Parameters parameters = ParseParameters(bytes.substr(2, parametersEnd - 2));
  if (!parameters.valid || parametersEnd != i) return Skip(used);
  bool shift = ShiftInModifier(parameters.values[1]);
  KeyCode key = 0;
  if (final == '~') {
    key = KeyOfNumber(parameters.values[0]);
  } else if (final == 'Z') {
    key = KC_TAB;
    shift = true;
  } else if (parameters.values[0] <= 1) {
    // Lettered keys carry 1 (or nothing) first; other numbers are reports such as a cursor position.
    key = KeyOfFinal(final);
  }
  return key != 0 ? Key(key, used, shift) : Skip(used);
}

// ESC O final, with an optional modifier digit before the final byte.
DecodedKey DecodeSs3(std::string_view bytes) {
  size_t i = 2;
  int modifier = 0;
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && i < MAX_SEQUENCE) {
    if (modifier < 1000) modifier = modifier * 10 + (bytes[i] - '0');
    ++i;
  }
  if (i >= MAX_SEQUENCE) return Skip(i);
  if (i == bytes.size()) return NeedMore();
  uint8_t final = static_cast<uint8_t>(bytes[i]);
  if (final < 0x40 || final > 0x7E) return Skip(i);
  KeyCode key = KeyOfFinal(final);
  return key != 0 ? Key(key, i + 1, ShiftInModifier(modifier)) : Skip(i + 1);
}

DecodedKey DecodeEscape(std::string_view bytes) {
  if (bytes.size() == 1) return NeedMore();
  if (bytes[1] == '[') return DecodeCsi(bytes);
  if (bytes[1] == 'O') return DecodeSs3(bytes);
  // ESC before anything else is the ESC key pressed on its own; the next byte is a key of its own.
  return Key(KC_ESC, 1);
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

// One UTF-8 character as the key codes of its Shift-JIS bytes; one without a Shift-JIS form is
// skipped whole so that no half of it is ever typed.
DecodedKey DecodeUtf8(std::string_view bytes) {
  uint8_t lead = static_cast<uint8_t>(bytes[0]);
  size_t length = Utf8Length(lead);
  if (length == 0) return Skip(1);
  for (size_t k = 1; k < length; ++k) {
    if (k == bytes.size()) return NeedMore();
    if (!IsUtf8Continuation(lead, k, static_cast<uint8_t>(bytes[k]))) return Skip(k);
  }
  std::string sjis = Utf8ToSjis(bytes.substr(0, length));
  if (sjis.size() == 1) {
    uint8_t c = static_cast<uint8_t>(sjis[0]);
    bool typable = (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF);
    return typable ? Key(CharKey(c), length) : Skip(length);
  }
  if (sjis.size() == 2) {
    uint8_t first = static_cast<uint8_t>(sjis[0]);
    uint8_t second = static_cast<uint8_t>(sjis[1]);
    if (!IsSjisLead(first) || !IsSjisTrail(second)) return Skip(length);
    DecodedKey result = Key(first, length);
    result.keys[1] = second;
    result.count = 2;
    return result;
  }
  return Skip(length);
}

}  // namespace

DecodedKey DecodeKey(std::string_view bytes) {
  uint8_t c = static_cast<uint8_t>(bytes[0]);
  if (c == ESC) return DecodeEscape(bytes);
  if (c == 0x7F || c == 0x08) return Key(KC_BS, 1);
  if (c == 0x09) return Key(KC_TAB, 1);
  if (c == 0x0D || c == 0x0A) return Key(KC_RETURN, 1);
  if (c < 0x20) return Skip(1);
  if (c < 0x7F) return Key(CharKey(c), 1);
  return DecodeUtf8(bytes);
}

DecodedKey DecodeKeyAfterTimeout(std::string_view bytes) {
  DecodedKey result = DecodeKey(bytes);
  if (result.status != KEY_NEED_MORE) return result;
  if (bytes.size() == 1 && static_cast<uint8_t>(bytes[0]) == ESC) return Key(KC_ESC, 1);
  return Skip(bytes.size());
}
