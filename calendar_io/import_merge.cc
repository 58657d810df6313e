// The merge of an import with the schedule's lines in one pass over each: an index of the lines
// by their text and by the export's UID, so each event costs a few look-ups.
#include "calendar_io/import_merge.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "calendar_io/entry_text.h"
#include "calendar_io/event_uid.h"
#include "machine/dos_text.h"
#include "planedt/rewrite_lock.h"
#include "planedt/temp_rewrite.h"
#include "schedule/entry_days.h"
#include "schedule/line_text.h"
#include "schedule/schedule_lock.h"

namespace {

constexpr uint32_t NONE = UINT32_MAX;

std::string_view WithoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

int DateKey(const CalendarDate& d) { return d.year * 10000 + d.month * 100 + d.day; }

// The schedule's lines by their text (equal lines chained in file order) and by the export's UID,
// and the lines this import adds.
struct LineIndex {
  const std::vector<std::string>* pieces = nullptr;
  std::unordered_map<std::string_view, uint32_t> firstOf;
  std::vector<uint32_t> nextEqual;
  std::vector<bool> removed;
  // A mix of line hash and count -> line; made at the first look-up, as only an import of the
  // file's own export without a record needs it.
  std::unordered_map<uint64_t, uint32_t> byUid;
  std::deque<std::string> newLines;               // lines this import adds (a deque keeps them in place)
  std::unordered_set<std::string_view> added;      // the same, as looked up

  explicit LineIndex(const std::vector<std::string>& lines) : pieces(&lines) {
    size_t n = lines.size();
    firstOf.reserve(n);
    nextEqual.assign(n, NONE);
    removed.assign(n, false);
    std::vector<uint32_t> lastOf(n, NONE);
    for (uint32_t i = 0; i < n; i++) {
      auto [at, isNew] = firstOf.emplace(Line(i), i);
      uint32_t first = at->second;
      if (!isNew) nextEqual[lastOf[first]] = i;
      lastOf[first] = i;
    }
  }

  static uint64_t UidKey(uint64_t lineHash, int sameBefore) {
    return lineHash ^ (static_cast<uint64_t>(sameBefore) * 0x9E3779B97F4A7C15ULL);
  }

  void IndexByUid() {
    size_t n = pieces->size();
    byUid.reserve(n);
    std::vector<uint32_t> countOf(n, 0);
    for (uint32_t i = 0; i < n; i++) {
      std::string_view line = Line(i);
      byUid.emplace(UidKey(UidHash(line), static_cast<int>(countOf[firstOf.at(line)]++)), i);
    }
  }

  std::string_view Line(uint32_t i) const { return WithoutLineEnd((*pieces)[i]); }

  // The first line of this text that is still there, or NONE.
  uint32_t Find(std::string_view line) const {
    auto at = firstOf.find(line);
    uint32_t i = at == firstOf.end() ? NONE : at->second;
    while (i != NONE && removed[i]) i = nextEqual[i];
    return i;
  }
  // Takes `line` in as added unless the schedule or this import holds it already; its number
  // among the lines added, or NONE.
  uint32_t AddNew(std::string_view line) {
    if (Find(line) != NONE) return NONE;
    newLines.emplace_back(line);
    if (!added.insert(newLines.back()).second) {
      newLines.pop_back();
      return NONE;
    }
    return static_cast<uint32_t>(newLines.size() - 1);
  }

  // The line an export of this file gave `uid`, or NONE.
  uint32_t FindByUid(std::string_view uid, uint64_t fileHash, std::string_view fileIdentity) {
    UidLine named;
    if (!ReadEventUid(uid, fileHash, &named)) return NONE;
    if (byUid.empty()) IndexByUid();
    auto at = byUid.find(UidKey(named.lineHash, named.sameBefore));
    if (at == byUid.end() || removed[at->second]) return NONE;
    // The key is a mix: the UID of the line found must be the UID given.
    uint32_t i = at->second;
    int sameBefore = 0;
    for (uint32_t k = firstOf.at(Line(i)); k != i; k = nextEqual[k]) sameBefore++;
    return EventUid(Line(i), sameBefore, fileIdentity) == uid ? i : NONE;
  }
};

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

// A full date before today: such a line stays when an event no longer gives it.
bool IsPast(std::string_view line, const CalendarDate& today) {
  EntryDate entry;
  if (!ReadEntryDate(DatePartOf(line), &entry) || entry.group != FULL_DATE_FORMS || entry.date.month == EVERY_MONTH) return false;
  return entry.date.year * 10000 + entry.date.month * 100 + entry.date.day < DateKey(today);
}

// An added line as a piece of the schedule, taken out of the index at the end of the merge.
std::string TakeAdded(LineIndex& index, uint32_t added) { return std::move(index.newLines[added]) + "\n"; }

}  // namespace

struct ImportMerge::State {
  std::vector<std::string> pieces;
  LineIndex index;
  ImportRecord& record;
  std::string fileIdentity;
  uint64_t fileHash;
  CalendarDate today;
  // New lines that take the place of a line taken out stand where it stood; the others at the end.
  std::unordered_map<uint32_t, std::vector<uint32_t>> insertedAt;   // numbers of lines added
  std::vector<uint32_t> appended;
  size_t nextRecorded = 0;

  State(std::vector<std::string> lines, ImportRecord& record, std::string_view fileIdentity, const CalendarDate& today)
      : pieces(std::move(lines)), index(pieces), record(record), fileIdentity(fileIdentity),
        fileHash(UidHash(fileIdentity)), today(today) {}
};

ImportMerge::ImportMerge(std::vector<std::string> pieces, ImportRecord& record, std::string_view fileIdentity,
                         const CalendarDate& today)
    : state(std::make_unique<State>(std::move(pieces), record, fileIdentity, today)) {}

ImportMerge::~ImportMerge() = default;

EventOutcome MergeEvent(ImportMerge& merge, const ImportedEvent& event) {
  ImportMerge::State& state = *merge.state;
  LineIndex& index = state.index;
  ImportRecord& record = state.record;
  EventOutcome outcome;
  if (event.form == EventForm::LEFT_OUT) {
    outcome.action = ImportAction::LEFT_OUT;
    return outcome;
  }
  std::vector<std::string_view> lines;
  lines.reserve(event.lines.size());
  for (const std::string& line : event.lines) lines.push_back(WithoutLineEnd(line));
  std::string rule;   // the record's key of an instance: its UID and its RECURRENCE-ID
  if (!event.recurrenceId.empty()) rule = event.uid + "\n" + event.recurrenceId;
  std::string_view key = event.recurrenceId.empty() ? std::string_view(event.uid) : rule;
  const RecordedEvent* recorded = event.uid.empty() ? nullptr : FindRecordedEventFrom(record, key, &state.nextRecorded);
  bool sameLines = recorded != nullptr && std::equal(recorded->lines.begin(), recorded->lines.end(), lines.begin(), lines.end());
  uint32_t place = NONE;
  bool replacing = false;
  bool oldLineChanged = false;
  if (recorded != nullptr && !sameLines) {
    // Moved or renamed since the last import: its old lines go where they are still as made.
    replacing = true;
    std::unordered_set<std::string_view> wanted(lines.begin(), lines.end());
    for (const std::string& old : recorded->lines) {
      if (wanted.count(old) != 0 || IsPast(old, state.today)) continue;
      uint32_t at = index.Find(old);
      if (at == NONE) {
        oldLineChanged = true;
        continue;
      }
      index.removed[at] = true;
      if (place == NONE) place = at;
      outcome.removed.push_back(old);
    }
  } else if (recorded == nullptr && !event.uid.empty() && event.recurrenceId.empty()) {
    // An event of this file's own export names its line by its UID.
    uint32_t at = index.FindByUid(event.uid, state.fileHash, state.fileIdentity);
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
    uint32_t added = index.AddNew(line);
    if (added == NONE) continue;
    outcome.added.emplace_back(line);
    (place != NONE ? state.insertedAt[place] : state.appended).push_back(added);
  }
  if (replacing) {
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
    std::vector<std::string> made(lines.begin(), lines.end());
    if (recorded == nullptr) {
      RecordNewEvent(record, std::string(key), std::move(made), event.readKey);
    } else {
      RecordEventLines(record, std::string(key), std::move(made), event.readKey);
    }
    merge.recordChanged = true;
  }
  return outcome;
}

std::vector<std::string> MergedPieces(ImportMerge& merge) {
  ImportMerge::State& state = *merge.state;
  LineIndex& index = state.index;
  std::vector<std::string> merged;
  merged.reserve(state.pieces.size() + state.appended.size());
  bool followsPrevious = true;
  for (uint32_t i = 0; i < state.pieces.size(); i++) {
    auto inserted = state.insertedAt.find(i);
    if (inserted != state.insertedAt.end()) {
      for (uint32_t added : inserted->second) AppendPiece(merged, TakeAdded(index, added), false);
      followsPrevious = false;
    }
    if (index.removed[i]) {
      followsPrevious = false;
      continue;
    }
    AppendPiece(merged, std::move(state.pieces[i]), followsPrevious);
    followsPrevious = true;
  }
  for (uint32_t added : state.appended) AppendPiece(merged, TakeAdded(index, added), false);
  return merged;
}

MergedImport MergeImport(std::vector<std::string> pieces, ImportRecord& record, const IcsImport& events,
                         std::string_view fileIdentity, const CalendarDate& today) {
  MergedImport merged;
  ImportMerge merge(std::move(pieces), record, fileIdentity, today);
  merged.outcomes.reserve(events.events.size());
  for (const ImportedEvent& event : events.events) merged.outcomes.push_back(MergeEvent(merge, event));
  merged.scheduleChanged = merge.scheduleChanged;
  merged.recordChanged = merge.recordChanged;
  if (merged.scheduleChanged) merged.pieces = MergedPieces(merge);
  return merged;
}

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
  std::vector<std::string> pieces;
  if (dryRun) {
    // A look that changes nothing: the lock beside other readers, so no rewrite is half seen.
    if (exists && LockScheduleFile(path, LOCK_SHARED, lock) == LOCK_BUSY) done.result = RewriteResult::BUSY;
  } else {
    done.result = MakeMissingSchedule(path);
    if (done.result == RewriteResult::OK) done.result = BeginScheduleRewrite(path, lock);
  }
  if (done.result != RewriteResult::OK) return done;
  if ((exists || !dryRun) && ReadAllPieces(path, WHOLE_LINE, pieces) != 0) {
    done.result = RewriteResult::NOT_READ;
    return done;
  }
  ImportRecord record = exists ? ReadImportRecord(path) : ImportRecord{};
  ImportMerge merge(std::move(pieces), record, fileIdentity, today);
  done.read = feed(record, [&](ImportedEvent&& event) { told(event, MergeEvent(merge, event)); });
  if (done.read != ICS_READ) {
    // Nothing of a file not read whole is kept, not even the schedule made for it.
    if (!exists && !dryRun) std::filesystem::remove(path, error);
    return done;
  }
  if (dryRun) return done;
  if (merge.scheduleChanged) done.result = ReplaceScheduleFile(path, MergedPieces(merge));
  if (done.result == RewriteResult::OK && merge.recordChanged) done.recordWritten = WriteImportRecord(path, record) == 0;
  return done;
}

ScheduleImport ImportIntoSchedule(const std::string& path, std::string_view fileIdentity, const IcsImport& events,
                                  const CalendarDate& today, bool dryRun) {
  std::vector<EventOutcome> outcomes;
  EventFeed feed = [&](const ImportRecord&, const std::function<void(ImportedEvent&&)>& take) {
    for (const ImportedEvent& event : events.events) take(ImportedEvent(event));
    return ICS_READ;
  };
  ScheduleImport done = StreamIntoSchedule(path, fileIdentity, feed, today, dryRun,
                                           [&](const ImportedEvent&, const EventOutcome& outcome) { outcomes.push_back(outcome); });
  done.outcomes = std::move(outcomes);
  return done;
}
