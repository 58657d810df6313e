// The sort that gives the file the bubble passes' result at once, from one read and with one write,
// and its command on the screen.
#include "planedt/sort_schedule.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "machine/clock.h"
#include "machine/dos_text.h"
#include "system/file_lock.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "planedt/busy_box.h"
#include "planedt/list_screen.h"
#include "schedule_file/schedule_file.h"
#include "schedule_file/rewrite_lock.h"
#include "schedule_file/temp_rewrite.h"
#include "schedule/line_order.h"
#include "screen/attributes.h"
#include "schedule_file/text_blocks.h"

namespace {

// The top bit of a record's start: its key did not pack, so it is compared by its full key.
constexpr uint64_t LOOSE_KEY = uint64_t{1} << 63;

// One line of the file: its order key packed into a number, and where it starts in the file, which
// is also the order of lines that compare equal.
struct SortRecord {
  uint64_t key = 0;
  uint64_t start = 0;
};

// The file as read once, and the one line that may change while sorted: a last line without line
// end that must move up gets its line end, as the passes write it.
struct SortedFile {
  std::string bytes;
  int currentYear = 0;
  uint64_t endedLast = UINT64_MAX;   // the start of that line once it has its line end
};

uint64_t StartOf(const SortRecord& record) { return record.start & ~LOOSE_KEY; }

bool LineEnded(const SortedFile& file, const TextSpan& line) { return line.ended || line.start == file.endedLast; }

// The order key of the line as the passes read it: with its "\n", which only counts when there is
// no comma before it.
LineSortKey FullKey(const SortedFile& file, uint64_t start) {
  TextSpan line = NextTextLine(file.bytes, start);
  std::string_view text = std::string_view(file.bytes).substr(line.start, line.length);
  if (!LineEnded(file, line) || text.find(',') != std::string_view::npos) return SortKeyOf(text, file.currentYear);
  return SortKeyOf(std::string(text) + "\n", file.currentYear);
}

SortRecord RecordAt(const SortedFile& file, uint64_t start) {
  SortRecord record{0, start};
  if (!PackSortKey(FullKey(file, start), &record.key)) record.start |= LOOSE_KEY;
  return record;
}

// -1 when `a` goes before `b`, 1 after, 0 when the order does not tell them apart.
int CompareKeys(const SortedFile& file, const SortRecord& a, const SortRecord& b) {
  if (((a.start | b.start) & LOOSE_KEY) == 0) return a.key < b.key ? -1 : a.key > b.key ? 1 : 0;
  LineSortKey keyA = FullKey(file, StartOf(a)), keyB = FullKey(file, StartOf(b));
  return SortsBefore(keyA, keyB) ? -1 : SortsBefore(keyB, keyA) ? 1 : 0;
}

std::vector<SortRecord> LineRecords(const SortedFile& file) {
  std::vector<SortRecord> records;
  records.reserve(static_cast<size_t>(std::count(file.bytes.begin(), file.bytes.end(), '\n')) + 1);
  for (size_t at = 0; at < file.bytes.size(); at = NextTextLine(file.bytes, at).next) records.push_back(RecordAt(file, at));
  return records;
}

// The bubble passes carry the last of the greatest lines to the end; a last line without line end
// that goes before it is written before it with its line end, and keeps that place among lines
// equal to it. The passes after that are a stable sort: so is the one sort here.
void SortRecords(SortedFile& file, std::vector<SortRecord>& records) {
  size_t count = records.size();
  size_t greatest = 0;
  bool lastMoves = false;
  if (count >= 2 && !NextTextLine(file.bytes, StartOf(records.back())).ended) {
    for (size_t k = 1; k + 1 < count; ++k) {
      if (CompareKeys(file, records[k], records[greatest]) >= 0) greatest = k;
    }
    lastMoves = CompareKeys(file, records.back(), records[greatest]) < 0;
  }
  SortRecord greatestRecord = records[greatest];
  if (lastMoves) {
    file.endedLast = StartOf(records.back());
    records.back() = RecordAt(file, file.endedLast);
  }
  bool allPacked = std::none_of(records.begin(), records.end(), [](const SortRecord& r) { return (r.start & LOOSE_KEY) != 0; });
  if (allPacked) {
    std::sort(records.begin(), records.end(), [](const SortRecord& a, const SortRecord& b) {
      return a.key != b.key ? a.key < b.key : a.start < b.start;
    });
  } else {
    std::sort(records.begin(), records.end(), [&file](const SortRecord& a, const SortRecord& b) {
      int order = CompareKeys(file, a, b);
      return order != 0 ? order < 0 : StartOf(a) < StartOf(b);
    });
  }
  if (!lastMoves) return;
  // Equal to the greatest line, the moved line comes right after it by its start: they change places.
  auto moved = std::find_if(records.begin(), records.end(), [&file](const SortRecord& r) { return StartOf(r) == file.endedLast; });
  if (moved != records.begin() && StartOf(*(moved - 1)) == StartOf(greatestRecord) &&
      CompareKeys(file, *moved, greatestRecord) == 0) {
    std::iter_swap(moved, moved - 1);
  }
}

// The lines in their new order, each with CR LF when it has a line end, in large writes.
bool WriteSortedLines(const SortedFile& file, const std::vector<SortRecord>& records, const ContentPut& put) {
  TextBlocks blocks(put);
  // The lines are read in their new order, all over the buffer: the ones a little ahead are asked
  // for early, so that copying one does not wait for memory.
  constexpr size_t kAhead = 16;
  for (size_t k = 0; k < records.size(); ++k) {
    if (k + kAhead < records.size()) __builtin_prefetch(file.bytes.data() + StartOf(records[k + kAhead]));
    TextSpan line = NextTextLine(file.bytes, StartOf(records[k]));
    if (!PutTextLine(blocks, std::string_view(file.bytes).substr(line.start, line.length), LineEnded(file, line))) return false;
  }
  return PutLastBlock(blocks);
}

}  // namespace

RewriteResult SortScheduleFile(const std::string& path, int currentYear) {
  FileLock lock;
  RewriteResult begun = BeginScheduleRewrite(path, lock);
  if (begun != RewriteResult::OK) return begun;
  SortedFile file;
  file.currentYear = currentYear;
  if (!ReadScheduleText(path, file.bytes)) return RewriteResult::NOT_READ;
  std::vector<SortRecord> records = LineRecords(file);
  SortRecords(file, records);
  return ReplaceScheduleFileWith(path, [&](const ContentPut& put) { return WriteSortedLines(file, records, put); });
}

ListChange SortSchedule(const std::string& path) {
  SetAttribute(ATTR_NORMAL);
  KeyCode key = ConfirmPrompt(SJ("予定を並び替えます。準備はよろしいですか？ RET:開始 ESC:中止"));
  if (key != KC_RETURN) return ListChange::KEPT;
  BusyBox box = ShowBusyBox(28, 8, 45, 10, SJ(" ソ　ー　ト　中 "));
  RewriteResult result = SortScheduleFile(path, ReadDateTime().year);
  HideBusyBox(box);
  if (result != RewriteResult::OK) {
    ReportRewriteFailure(result);
    return ListChange::KEPT;
  }
  return ListChange::REWRITTEN;
}
