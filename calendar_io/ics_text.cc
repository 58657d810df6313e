// Text conversions of the calendar modes, through the machine layer's one Shift-JIS converter.
#include "calendar_io/ics_text.h"

#include <cstdint>

#include "machine/sjis.h"

std::string SummaryFromEntryText(std::string_view sjis) { return SjisToUtf8(sjis); }

std::string EntryTextFromSummary(std::string_view utf8) {
  std::string oneLine;
  oneLine.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); i++) {
    uint8_t c = static_cast<uint8_t>(utf8[i]);
    // A CR LF pair is one line end and so one blank.
    if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    oneLine.push_back(c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c));
  }
  std::string text = Utf8ToSjisMarked(oneLine, SJ("〓"));
  text.resize(SjisCutLength(text, ENTRY_TEXT_BYTES));
  return text;
}
