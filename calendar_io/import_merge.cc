// The merge of an import with the schedule's lines in one pass over each: an index of the lines
// by their text and by the export's UID, so each event costs a few look-ups.
#include "calendar_io/import_merge.h"

#include <absl/container/flat_hash_map.h>

#include <algorithm>
#include <filesystem>

#include "calendar_io/entry_text.h"
#include "calendar_io/event_lines.h"
#include "calendar_io/event_uid.h"
#include "schedule_file/line_arena.h"
#include "machine/dos_text.h"
#include "schedule_file/rewrite_lock.h"
#include "schedule_file/temp_rewrite.h"
#include "schedule/entry_days.h"
#include "schedule/line_text.h"
#include "schedule_file/schedule_lock.h"
#include "schedule_file/text_blocks.h"

namespace {

constexpr uint32_t NONE = UINT32_MAX;

// The line as an import of its own export gives it: weekday names in small letters, times in two
// digits, the text as a SUMMARY brings it back.
std::string ImportedForm(std::string_view line) {
  EntryDate entry;
  ScheduleLine split = SplitScheduleLine(line);
  if (!ReadEntryDate(split.datePart, &entry)) return std::string(line);
  const DateSpec& d = entry.date;
  int times = d.startHour == -1 ? 0 : d.endHour == -1 ? 1 : 2;
  std::string built = BuildScheduleLine(d, entry.group * 3 + times, EntryTextFromSummary(SummaryFromEntryText(split.text)));
  return std::string(WithoutLineEnd(built));
}

// The entry a line stands for, as a calendar that keeps neither UID nor priority gives it back:
// its import form without the "#" mark.
std::string SameEntryForm(std::string_view line) {
  std::string form = ImportedForm(line);
  if (!form.empty() && form[0] == '#') form.erase(0, 1);
  return form;
}

// The schedule's lines by their text (equal lines chained in file order) and by the export's UID,
// and the lines this import adds.
struct LineIndex {
  LineArena lines;                 // the schedule's
  LineSet firstOf = MakeLineSet(lines);
  std::vector<uint32_t> nextEqual;
  std::vector<bool> removed;
  // A mix of line hash and count -> line; made at the first look-up, as only an import of the
  // file's own export without a record needs it.
  absl::flat_hash_map<uint64_t, uint32_t> byUid;
  // A hash of SameEntryForm -> the first line of it; made at the first look-up, as only an event
  // without a UID and without an equal line needs it.
  absl::flat_hash_map<uint64_t, uint32_t> byEntry;
  LineArena newLines;              // lines this import adds
  LineSet added = MakeLineSet(newLines);

  LineIndex() = default;
  LineIndex(const LineIndex&) = delete;   // the sets name the arenas where they are

  // The index of the lines read into `lines`.
  void Build() {
    uint32_t n = lines.Size();
    firstOf.reserve(n);
    nextEqual.assign(n, NONE);
    removed.assign(n, false);
    std::vector<uint32_t> lastOf(n, NONE);
    for (uint32_t i = 0; i < n; i++) {
      uint32_t first = *firstOf.insert(i).first;
      if (first != i) nextEqual[lastOf[first]] = i;
      lastOf[first] = i;
    }
  }

  static uint64_t UidKey(uint64_t lineHash, int sameBefore) {
    return lineHash ^ (static_cast<uint64_t>(sameBefore) * 0x9E3779B97F4A7C15ULL);
  }

  void IndexByUid() {
    uint32_t n = lines.Size();
    byUid.reserve(n);
    std::vector<uint32_t> countOf(n, 0);
    for (uint32_t i = 0; i < n; i++) {
      std::string_view line = Line(i);
      byUid.emplace(UidKey(UidHash(line), static_cast<int>(countOf[*firstOf.find(line)]++)), i);
    }
  }

  std::string_view Line(uint32_t i) const { return lines.Line(i); }

  // A line still there that is the same entry as `line` (SameEntryForm), or NONE.
  uint32_t FindSameEntry(std::string_view line) {
    uint32_t i = Find(line);
    if (i != NONE) return i;
    if (byEntry.empty()) {
      byEntry.reserve(lines.Size());
      for (uint32_t k = 0; k < lines.Size(); k++) byEntry.emplace(UidHash(SameEntryForm(Line(k))), k);
    }
    std::string form = SameEntryForm(line);
    auto at = byEntry.find(UidHash(form));
    if (at == byEntry.end() || removed[at->second] || SameEntryForm(Line(at->second)) != form) return NONE;
    return at->second;
  }

  // The first line of this text that is still there, or NONE.
  uint32_t Find(std::string_view line) const {
    auto at = firstOf.find(line);
    uint32_t i = at == firstOf.end() ? NONE : *at;
    while (i != NONE && removed[i]) i = nextEqual[i];
    return i;
  }
  // Takes `line` in as added unless the schedule or this import holds it already; its number
  // among the lines added, or NONE.
  uint32_t AddNew(std::string_view line) {
    if (Find(line) != NONE || added.find(line) != added.end() || !newLines.Add(line)) return NONE;
    added.insert(newLines.Size() - 1);
    return newLines.Size() - 1;
  }

  // The line an export of this file gave `uid` (its file named by one of `fileHashes`), or NONE.
  uint32_t FindByUid(std::string_view uid, const std::vector<uint64_t>& fileHashes) {
    UidLine named;
    if (!ReadEventUid(uid, &named) || std::find(fileHashes.begin(), fileHashes.end(), named.fileHash) == fileHashes.end()) {
      return NONE;
    }
    if (byUid.empty()) IndexByUid();
    auto at = byUid.find(UidKey(named.lineHash, named.sameBefore));
    if (at == byUid.end() || removed[at->second]) return NONE;
    // The key is a mix: the line found must be the one the UID names.
    uint32_t i = at->second;
    int sameBefore = 0;
    for (uint32_t k = *firstOf.find(Line(i)); k != i; k = nextEqual[k]) sameBefore++;
    return UidHash(Line(i)) == named.lineHash && sameBefore == named.sameBefore ? i : NONE;
  }
};

// An import under way: the schedule's lines indexed, and each event merged into them as it
// comes, so that no more than one event is held at a time.
struct Merge {
  LineIndex index;
  RecordStore& record;
  std::vector<uint64_t> fileHashes;   // of what the export's UIDs name the file by
  CalendarDate today;         // of the rule of an event's old lines
  bool lastEnded = true;      // whether the schedule's last line has its line end
  // New lines that take the place of a line taken out stand where it stood (the place, the
  // number of the line added); the others at the end.
  std::vector<std::pair<uint32_t, uint32_t>> insertedAt;
  std::vector<uint32_t> appended;
  bool scheduleChanged = false;
  bool recordChanged = false;

  Merge(RecordStore& record, std::string_view fileIdentity, const std::string& path, const CalendarDate& today)
      : record(record), fileHashes(OwnFileHashes(fileIdentity, path)), today(today) {}
};

// What `event` does to the schedule and the record, done to the merge's lines and record.
EventOutcome MergeEvent(Merge& merge, const ImportedEvent& event) {
  LineIndex& index = merge.index;
  RecordStore& record = merge.record;
  EventOutcome outcome;
  if (event.form == EventForm::LEFT_OUT) {
    outcome.action = ImportAction::LEFT_OUT;
    return outcome;
  }
  bool cancelled = event.form == EventForm::CANCELLED;
  std::vector<std::string_view> lines;
  lines.reserve(event.lines.size());
  for (const std::string& line : event.lines) lines.push_back(WithoutLineEnd(line));
  std::string rule;   // the record's key of an instance: its UID and its RECURRENCE-ID
  if (!event.recurrenceId.empty()) rule = event.uid + "\n" + event.recurrenceId;
  std::string_view key = event.recurrenceId.empty() ? std::string_view(event.uid) : rule;
  // Valid until the record is changed at the end.
  const RecordedEvent* recorded = event.uid.empty() ? nullptr : FindStoredEvent(record, key);
  bool sameLines = recorded != nullptr && std::equal(recorded->lines.begin(), recorded->lines.end(), lines.begin(), lines.end());
  // A cancelled event never imported here has nothing to take out.
  if (cancelled && recorded == nullptr) {
    outcome.action = ImportAction::LEFT_OUT;
    return outcome;
  }
  uint32_t place = NONE;
  bool replacing = false;
  bool oldLineChanged = false;
  if (recorded != nullptr && !sameLines) {
    // Moved or renamed since the last import: its old lines go where they are still as made.
    replacing = true;
    EventDates dates = event.form == EventForm::DATED ? EventDates::FROM_TODAY : EventDates::GIVEN;
    LinesReplaced done = ReplaceEventLines(
        recorded->lines, lines, dates, merge.today,
        [&](std::string_view old) {
          uint32_t at = index.Find(old);
          if (at == NONE) return false;
          index.removed[at] = true;
          if (place == NONE) place = at;
          outcome.removed.emplace_back(old);
          return true;
        },
        [](std::string_view) {});
    oldLineChanged = done.changedHere;
  } else if (recorded == nullptr && !event.uid.empty() && event.recurrenceId.empty()) {
    // An event of this file's own export names its line by its UID.
    uint32_t at = index.FindByUid(event.uid, merge.fileHashes);
    if (at != NONE && !(lines.size() == 1 && (lines[0] == index.Line(at) || lines[0] == ImportedForm(index.Line(at))))) {
      replacing = true;
      index.removed[at] = true;
      place = at;
      outcome.removed.emplace_back(index.Line(at));
    } else if (at != NONE) {
      outcome.action = ImportAction::ALREADY_THERE;
      return outcome;
    }
  }
  for (std::string_view line : lines) {
    // An event without a UID, as a calendar that keeps none gives the export back, is the line
    // that is the same entry: its mark and the text's end past what the line keeps aside.
    if (event.uid.empty() && index.FindSameEntry(line) != NONE) continue;
    uint32_t added = index.AddNew(line);
    if (added == NONE) continue;
    outcome.added.emplace_back(line);
    if (place != NONE) {
      merge.insertedAt.emplace_back(place, added);
    } else {
      merge.appended.push_back(added);
    }
  }
  if (cancelled) {
    outcome.action = ImportAction::CANCELLED;
  } else if (replacing) {
    // An old line gone while the new ones are all there: the update was made before (by an
    // import stopped before its record was written), not a line the user changed.
    bool keptOld = oldLineChanged && !outcome.added.empty();
    outcome.action = keptOld ? ImportAction::UPDATED_KEPT_OLD
                     : outcome.added.empty() && outcome.removed.empty() ? ImportAction::ALREADY_THERE
                                                                          : ImportAction::UPDATED;
  } else {
    outcome.action = outcome.added.empty() ? ImportAction::ALREADY_THERE : ImportAction::ADDED;
  }
  merge.scheduleChanged |= !outcome.added.empty() || !outcome.removed.empty();
  if (!event.uid.empty() && (recorded == nullptr || !sameLines || recorded->readKey != event.readKey)) {
    StoreEvent(record, key, lines, event.readKey);
    merge.recordChanged = true;
  }
  return outcome;
}

// The schedule after the merge, in blocks of CR LF text: a line without its line end gets one when
// anything follows it.
bool WriteMerged(Merge& merge, const ContentPut& put) {
  LineIndex& index = merge.index;
  std::stable_sort(merge.insertedAt.begin(), merge.insertedAt.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  TextBlocks blocks(put);
  auto line = [&blocks](std::string_view text, bool ended) { return PutTextLine(blocks, text, ended); };
  auto inserted = merge.insertedAt.begin();
  uint32_t n = index.lines.Size();
  for (uint32_t i = 0; i < n; i++) {
    for (; inserted != merge.insertedAt.end() && inserted->first == i; ++inserted) {
      if (!line(index.newLines.Line(inserted->second), true)) return false;
    }
    if (!index.removed[i] && !line(index.Line(i), i + 1 < n || merge.lastEnded)) return false;
  }
  for (uint32_t added : merge.appended) {
    if (!line(index.newLines.Line(added), true)) return false;
  }
  return PutLastBlock(blocks);
}

}  // namespace

ScheduleImport StreamIntoSchedule(const std::string& path, std::string_view fileIdentity, const EventFeed& feed,
                                  const CalendarDate& today, bool dryRun, const OutcomeSink& told) {
  ScheduleImport done;
  std::error_code error;
  bool exists = std::filesystem::exists(path, error);
  if (error) {
    done.result = RewriteResult::NOT_READ;
    return done;
  }
  FileLock lock;
  if (dryRun) {
    // A look that changes nothing: the lock beside other readers, so no rewrite is half seen.
    if (exists && LockScheduleFile(path, LOCK_SHARED, lock) == LOCK_BUSY) done.result = RewriteResult::BUSY;
  } else {
    done.result = MakeMissingSchedule(path);
    if (done.result == RewriteResult::OK) done.result = BeginScheduleRewrite(path, lock);
  }
  if (done.result != RewriteResult::OK) return done;
  RecordStore record;
  record.schedulePath = path;
  if (exists) OpenRecordStore(path, record);
  Merge merge(record, fileIdentity, path, today);
  if ((exists || !dryRun) && !ReadScheduleIntoArena(path, merge.index.lines, &merge.lastEnded)) {
    done.result = RewriteResult::NOT_READ;
    return done;
  }
  merge.index.Build();
  done.read = feed(record, [&](ImportedEvent&& event) { told(event, MergeEvent(merge, event)); });
  if (done.read != ICS_READ) {
    // Nothing of a file not read whole is kept, not even the schedule made for it.
    if (!exists && !dryRun) std::filesystem::remove(path, error);
    return done;
  }
  if (dryRun) return done;
  if (merge.scheduleChanged) {
    done.result = ReplaceScheduleFileWith(path, [&merge](const ContentPut& put) { return WriteMerged(merge, put); });
  }
  if (done.result == RewriteResult::OK && merge.recordChanged) done.recordWritten = WriteRecordStore(record);
  return done;
}

ScheduleImport ImportIntoSchedule(const std::string& path, std::string_view fileIdentity, const IcsImport& events,
                                  const CalendarDate& today, bool dryRun) {
  std::vector<EventOutcome> outcomes;
  EventFeed feed = [&](RecordStore&, const std::function<void(ImportedEvent&&)>& take) {
    for (const ImportedEvent& event : events.events) take(ImportedEvent(event));
    return ICS_READ;
  };
  ScheduleImport done = StreamIntoSchedule(path, fileIdentity, feed, today, dryRun,
                                           [&](const ImportedEvent&, const EventOutcome& outcome) { outcomes.push_back(outcome); });
  done.outcomes = std::move(outcomes);
  return done;
}
