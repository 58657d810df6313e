// The order of schedule lines and the sort that gives the file the bubble passes' result at once.
#include "planedt/sort_schedule.h"

#include <algorithm>
#include <numeric>

#include "machine/clock.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "planedt/busy_box.h"
#include "planedt/list_screen.h"
#include "planedt/temp_rewrite.h"
#include "machine/dos_text.h"
#include "schedule/date_spec.h"

namespace {

// What the order looks at: the date text's length and values, then the time text's length and
// start time. Values of a group the order does not read stay 0.
struct LineSortKey {
  size_t dateLength = 0;
  int date[3] = {0, 0, 0};
  size_t timeLength = 0;
  int start[2] = {0, 0};
};

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// "%d" at `pos`: blanks, a sign, at least one digit; the value stays when there is no digit.
bool ScanInt(std::string_view text, size_t& pos, int& value) {
  size_t at = pos;
  while (at < text.size() && IsBlank(text[at])) ++at;
  bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
  long long number = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) number = std::min(number * 10 + (text[at] - '0'), 0x7FFFFFFFLL);
  value = static_cast<int>(negative ? -number : number);
  pos = at;
  return true;
}

// The start time of a time text, "%d%*c%d": hour and minute as far as they can be read.
void ScanStartTime(std::string_view text, int start[2]) {
  size_t pos = 0;
  if (!ScanInt(text, pos, start[0]) || ++pos > text.size()) return;
  ScanInt(text, pos, start[1]);
}

LineSortKey SortKeyOf(std::string_view line, int currentYear) {
  std::string datePart = SplitScheduleLine(line).datePart;
  std::string_view body(datePart);
  if (!body.empty() && body[0] == '#') body.remove_prefix(1);
  size_t at = body.find('@');
  std::string_view dateText = body.substr(0, at);
  std::string_view timeText = at == std::string_view::npos ? std::string_view() : body.substr(at + 1);
  LineSortKey key;
  key.dateLength = dateText.size();
  key.timeLength = timeText.size();
  DateSpec parsed;
  parsed.year = currentYear - 1;
  switch (dateText.size()) {
    case 3:
      key.date[0] = WeekdayIndex(dateText);
      break;
    case 5:
      ScanDateFields(dateText, 3, &parsed);
      key.date[0] = parsed.month;
      key.date[1] = parsed.day;
      break;
    case 10:
      ScanDateFields(dateText, 0, &parsed);
      key.date[0] = parsed.year;
      key.date[1] = parsed.month;
      key.date[2] = parsed.day;
      break;
    default:
      break;
  }
  if (key.timeLength == 5 || key.timeLength == 11) {
    key.start[0] = key.start[1] = -1;
    ScanStartTime(timeText, key.start);
  }
  return key;
}

bool OrderedGroup(size_t dateLength) { return dateLength == 3 || dateLength == 5 || dateLength == 10; }

// Whether `a` goes strictly before `b`.
bool SortsBefore(const LineSortKey& a, const LineSortKey& b) {
  if (a.dateLength != b.dateLength) return a.dateLength > b.dateLength;
  if (!OrderedGroup(a.dateLength)) return false;
  for (int k = 0; k < 3; ++k) {
    if (a.date[k] != b.date[k]) return a.date[k] < b.date[k];
  }
  if (a.timeLength != b.timeLength) return a.timeLength < b.timeLength;
  if (a.timeLength != 5 && a.timeLength != 11) return false;
  if (a.start[0] != b.start[0]) return a.start[0] < b.start[0];
  return a.start[1] < b.start[1];
}

std::string WithLineEnd(std::string piece) {
  if (!EndsLine(piece)) piece.push_back('\n');
  return piece;
}

// After a pass every line but the last has its line end, and so its final order key. The passes
// that follow are then a stable sort, unless the last line still lacks its line end and must move
// up: it gets its line end (and maybe another key) in that move.
bool KeysSettled(const std::vector<std::string>& pieces, int currentYear) {
  if (pieces.empty()) return true;
  for (size_t k = 0; k + 1 < pieces.size(); ++k) {
    if (!EndsLine(pieces[k])) return false;
  }
  if (EndsLine(pieces.back())) return true;
  LineSortKey last = SortKeyOf(pieces.back(), currentYear);
  for (size_t k = 0; k + 1 < pieces.size(); ++k) {
    if (SortsBefore(last, SortKeyOf(pieces[k], currentYear))) return false;
  }
  return true;
}

void StableSortPieces(std::vector<std::string>& pieces, int currentYear) {
  std::vector<LineSortKey> keys;
  keys.reserve(pieces.size());
  for (const std::string& piece : pieces) keys.push_back(SortKeyOf(piece, currentYear));
  std::vector<size_t> order(pieces.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return SortsBefore(keys[a], keys[b]); });
  std::vector<std::string> sorted;
  sorted.reserve(pieces.size());
  for (size_t k : order) sorted.push_back(std::move(pieces[k]));
  pieces = std::move(sorted);
}

}  // namespace

bool ScheduleLineBefore(std::string_view pending, std::string_view next, int currentYear) {
  return SortsBefore(SortKeyOf(next, currentYear), SortKeyOf(pending, currentYear));
}

bool SortPass(std::vector<std::string>& pieces, int currentYear) {
  if (pieces.empty()) return false;
  std::vector<std::string> out;
  out.reserve(pieces.size());
  bool exchanged = false;
  std::string pending = std::move(pieces[0]);
  for (size_t k = 1; k < pieces.size(); ++k) {
    if (ScheduleLineBefore(pending, pieces[k], currentYear)) {
      out.push_back(WithLineEnd(std::move(pieces[k])));
      exchanged = true;
    } else {
      out.push_back(WithLineEnd(std::move(pending)));
      pending = std::move(pieces[k]);
    }
  }
  out.push_back(std::move(pending));
  pieces = std::move(out);
  return exchanged;
}

std::vector<std::string> SortedSchedulePieces(std::vector<std::string> pieces, int currentYear) {
  while (SortPass(pieces, currentYear)) {
    if (KeysSettled(pieces, currentYear)) {
      StableSortPieces(pieces, currentYear);
      break;
    }
  }
  return pieces;
}

int SortScheduleFile(const std::string& path, int currentYear) {
  std::vector<std::string> pieces;
  if (ReadAllPieces(path, SORT_PIECE_BYTES, pieces) != 0) return REWRITE_NOT_READ;
  return ReplaceScheduleFile(path, SortedSchedulePieces(std::move(pieces), currentYear));
}

int SortSchedule(const std::string& path) {
  SetAttribute(15);
  KeyCode key = ConfirmPrompt(SJ("予定を並び替えます。準備はよろしいですか？ RET:開始 ESC:中止"));
  if (key != KC_RETURN) return 0;
  BusyBox box = ShowBusyBox(28, 8, 45, 10, SJ(" ソ　ー　ト　中 "));
  int result = SortScheduleFile(path, ReadDateTime().year);
  HideBusyBox(box);
  if (result != REWRITE_OK) {
    ReportWriteFailure();
    return 0;
  }
  return 1;
}
