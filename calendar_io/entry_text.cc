// Text conversions of the calendar modes, through the machine layer's one Shift-JIS converter.
#include "calendar_io/entry_text.h"

#include <cstdint>
#include <cstdio>

#include "machine/sjis.h"
#include "machine/visible_text.h"

std::string BlankControls(std::string_view text) {
  std::string blanked;
  blanked.reserve(text.size());
  for (size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    // Only a CR directly before an LF is dropped, and the LF then becomes the one blank: "a\r\nb"
    // gives "a b", while a lone CR is blanked itself.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    blanked.push_back(IsControlByte(c) ? ' ' : c);
  }
  return blanked;
}

std::string SummaryFromEntryText(std::string_view sjis) { return SjisToUtf8(BlankControls(sjis)); }

std::string EntryTextFromSummary(std::string_view utf8) {
  std::string text = Utf8ToSjisMarked(BlankControls(utf8), SJ("〓"));
  // The limit counts Shift-JIS bytes, so the cut has to follow the conversion and its "〓" marks.
  text.resize(SjisCutLength(text, ENTRY_TEXT_BYTES));
  return text;
}

namespace {

// The code point of the UTF-8 character at the start of `bytes` and its `length` in bytes; -1 when
// it is no valid one.
long CodePointAt(std::string_view bytes, size_t* length) {
  uint8_t lead = static_cast<uint8_t>(bytes[0]);
  *length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  // Length 0 marks a lead of 0x80 to 0xC1, which starts no character; the size check keeps the
  // loop below from reading past a truncated one.
  if (*length == 0 || *length > bytes.size()) return -1;
  // The mask strips the length bits from the lead. For E3 80 93 it is 0x3F >> 2 = 0x0F, leaving 3,
  // and the two following bytes make that 0x3013.
  long point = *length == 1 ? lead : lead & (0x3F >> (*length - 1));
  for (size_t k = 1; k < *length; k++) {
    uint8_t next = static_cast<uint8_t>(bytes[k]);
    if ((next & 0xC0) != 0x80) return -1;
    point = point << 6 | (next & 0x3F);
  }
  return point;
}

}  // namespace

std::string CommandTextToSjis(std::string_view text, std::string* sjis) {
  char named[64];
  if (LocaleIsShiftJis()) {
    size_t bad = InvalidSjisAt(text);
    if (bad == std::string_view::npos) {
      *sjis = std::string(text);
      return "";
    }
    std::snprintf(named, sizeof named, "the byte 0x%02X is no Shift-JIS character", static_cast<uint8_t>(text[bad]));
    return named;
  }
  size_t bad = Utf8WithoutSjisAt(text);
  if (bad == std::string_view::npos) {
    *sjis = Utf8ToSjis(text);
    return "";
  }
  size_t length = 0;
  long point = CodePointAt(text.substr(bad), &length);
  // The search stops at malformed bytes as well as at characters Shift-JIS lacks; -1 tells the
  // first kind, which can only be shown as a number. `sjis` stays untouched in both cases.
  if (point < 0) {
    std::snprintf(named, sizeof named, "the byte 0x%02X is no UTF-8 character", static_cast<uint8_t>(text[bad]));
    return named;
  }
  std::snprintf(named, sizeof named, " (U+%04lX) has no Shift-JIS form", point);
  return "\"" + std::string(text.substr(bad, length)) + "\"" + named;
}
