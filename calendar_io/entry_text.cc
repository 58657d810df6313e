// Text conversions of the calendar modes, through the machine layer's one Shift-JIS converter.
#include "calendar_io/entry_text.h"

#include <cstdint>

#include "machine/sjis.h"

std::string BlankControls(std::string_view text) {
  std::string blanked;
  blanked.reserve(text.size());
  for (size_t i = 0; i < text.size(); i++) {
    uint8_t c = static_cast<uint8_t>(text[i]);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    blanked.push_back(c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c));
  }
  return blanked;
}

std::string SummaryFromEntryText(std::string_view sjis) { return SjisToUtf8(sjis); }

std::string EntryTextFromSummary(std::string_view utf8) {
  std::string text = Utf8ToSjisMarked(BlankControls(utf8), SJ("〓"));
  text.resize(SjisCutLength(text, ENTRY_TEXT_BYTES));
  return text;
}
