// The sort that gives the file the bubble passes' result at once, and its command on the screen.
#include "planedt/sort_schedule.h"

#include <algorithm>
#include <numeric>

#include "machine/clock.h"
#include "machine/dos_text.h"
#include "machine/file_lock.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "planedt/busy_box.h"
#include "planedt/list_screen.h"
#include "planedt/rewrite_lock.h"
#include "planedt/temp_rewrite.h"
#include "schedule/line_order.h"
#include "screen/attributes.h"

namespace {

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
  FileLock lock;
  int begun = BeginScheduleRewrite(path, lock);
  if (begun != REWRITE_OK) return begun;
  std::vector<std::string> pieces;
  if (ReadAllPieces(path, WHOLE_LINE, pieces) != 0) return REWRITE_NOT_READ;
  return ReplaceScheduleFile(path, SortedSchedulePieces(std::move(pieces), currentYear));
}

int SortSchedule(const std::string& path) {
  SetAttribute(ATTR_NORMAL);
  KeyCode key = ConfirmPrompt(SJ("予定を並び替えます。準備はよろしいですか？ RET:開始 ESC:中止"));
  if (key != KC_RETURN) return 0;
  BusyBox box = ShowBusyBox(28, 8, 45, 10, SJ(" ソ　ー　ト　中 "));
  int result = SortScheduleFile(path, ReadDateTime().year);
  HideBusyBox(box);
  if (result != REWRITE_OK) {
    ReportRewriteFailure(result);
    return 0;
  }
  return 1;
}
