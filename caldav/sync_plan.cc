// The rules event by event: first the events of the last sync, then the new ones there, then the
// lines here that no event stands for. Lines are matched by their exact bytes, each claimed once.
#include "caldav/sync_plan.h"

#include <absl/container/flat_hash_map.h>
#include <absl/container/inlined_vector.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "machine/dos_text.h"
#include "schedule/date_spec.h"
#include "schedule_file/temp_rewrite.h"

namespace {

// The schedule's lines that no event has claimed yet.
class UnclaimedLines {
 public:
  explicit UnclaimedLines(const std::vector<std::string>& lines) : claimed_(lines.size(), false) {
    // Each text's indices from the last down, so that the first one is taken first.
    for (size_t i = lines.size(); i-- > 0;) free_[lines[i]].push_back(i);
  }
  bool Claim(const std::string& text) {
    auto found = free_.find(text);
    if (found == free_.end() || found->second.empty()) return false;
    claimed_[found->second.back()] = true;
    found->second.pop_back();
    return true;
  }
  bool ClaimIndex(size_t index, const std::string& text) {
    if (claimed_[index]) return false;
    absl::InlinedVector<size_t, 1>& indices = free_[text];
    indices.erase(std::find(indices.begin(), indices.end(), index));
    claimed_[index] = true;
    return true;
  }
  bool IsClaimed(size_t index) const { return claimed_[index]; }
  // Whether every one of `texts` could be claimed, as many times as it stands there.
  bool HoldsAll(const std::vector<std::string>& texts) const {
    std::unordered_map<std::string, size_t> wanted;
    for (const std::string& text : texts) wanted[text]++;
    for (const auto& [text, count] : wanted) {
      auto found = free_.find(text);
      if (found == free_.end() || found->second.size() < count) return false;
    }
    return true;
  }

 private:
  // Keyed by the texts of the lines given, which outlive it: a sync of thousands holds no copy.
  absl::flat_hash_map<std::string_view, absl::InlinedVector<size_t, 1>> free_;
  std::vector<bool> claimed_;
};

// A server's event that comes down: a line `kept` of its old version stays for it, each of its
// other lines already here unclaimed is taken for it (what a sync cut short left), the rest are
// added; the record holds the lines kept as well. Whether anything was added.
bool BringDown(const RemoteEvent& event, UnclaimedLines& here, SyncPlan& plan, const std::vector<std::string>& kept = {}) {
  std::unordered_map<std::string_view, int> stays;
  for (const std::string& line : kept) stays[line]++;
  std::vector<std::string> lines = event.lines;
  bool added = false;
  for (const std::string& line : event.lines) {
    auto stay = stays.find(line);
    if (stay != stays.end() && stay->second > 0) {
      stay->second--;
      continue;
    }
    if (here.Claim(line)) continue;
    plan.addHere.push_back(line);
    added = true;
  }
  // Old lines dated before today that its new dates no longer cover stay its own.
  for (const auto& [line, count] : stays) lines.insert(lines.end(), count, std::string(line));
  plan.events.push_back(SyncedEvent{event.href, event.etag, event.uid, lines, event.dates});
  plan.imported.push_back(RecordedEvent{event.uid, event.lines});
  return added;
}

// The old lines `made` of an event replaced by its version there, by the rule the import keeps:
// `holds` says whether a line is here as made for it, and claims it. The lines kept.
std::vector<std::string> ReplaceHere(const std::vector<std::string>& made, const RemoteEvent& there,
                                     const CalendarDate& today, const std::function<bool(const std::string&)>& holds,
                                     SyncPlan& plan) {
  std::vector<std::string_view> now(there.lines.begin(), there.lines.end());
  std::vector<std::string> kept;
  ReplaceEventLines(
      made, now, there.dates, today,
      [&](std::string_view line) {
        if (!holds(std::string(line))) return false;
        plan.removeHere.emplace_back(line);
        return true;
      },
      [&](std::string_view line) {
        if (holds(std::string(line))) kept.emplace_back(line);
      });
  return kept;
}

// The name of a new event's resource: its UID with only characters no server quotes.
std::string ResourceName(const std::string& uid) {
  std::string name;
  for (char c : uid) name.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '-');
  return name + ".ics";
}

// The lines of `made` dated today or later that are not among `still` (each claimed once): a
// series' occurrences deleted or changed here. Lines before today are history a move of old
// entries took out.
std::vector<std::string> GoneFromToday(const std::vector<std::string>& made, const std::vector<std::string>& still,
                                       const CalendarDate& today) {
  std::unordered_map<std::string_view, int> here;
  for (const std::string& line : still) here[line]++;
  std::vector<std::string> gone;
  int from = DaysSinceEpoch(today.year, today.month, today.day);
  for (const std::string& line : made) {
    auto found = here.find(line);
    if (found != here.end() && found->second > 0) {
      found->second--;
      continue;
    }
    CalendarDate day;
    if (DayOfDatedLine(line, &day) && DaysSinceEpoch(day.year, day.month, day.day) >= from) gone.push_back(line);
  }
  return gone;
}

// The event of the last sync `event`, which the server holds now as `there` (null: deleted there).
// Its strings move into the plan's record, which then holds no second copy of them.
void PlanKnownEvent(SyncedEvent& event, const RemoteEvent* there, UnclaimedLines& here, const CalendarDate& today,
                    SyncPlan& plan) {
  std::vector<std::string> still;
  for (const std::string& line : event.lines) {
    if (here.Claim(line)) still.push_back(line);
  }
  if (there == nullptr) {
    plan.removeHere.insert(plan.removeHere.end(), still.begin(), still.end());
    if (!still.empty()) plan.deletedHere++;
    plan.imported.push_back(RecordedEvent{event.uid, {}});
    return;
  }
  if (!there->readable) {
    // Nothing is decided on what could not be read: the record stays as it was.
    plan.events.push_back(std::move(event));
    return;
  }
  // An event deleted here is one all of whose lines are gone; an event with no line here (no
  // form holds it) is never deleted from here, and one that lost some of its lines (a past date
  // moved out) keeps the rest.
  bool goneHere = !event.lines.empty() && still.empty();
  // A new ETag with the same lines (the server rewrote the data, or a put's ETag was not told)
  // is no change.
  bool changedThere = there->etag != event.etag && there->lines != event.lines;
  if (!changedThere) {
    if (goneHere) {
      plan.deletes.push_back(PlannedDelete{event.href, there->etag});
      plan.imported.push_back(RecordedEvent{event.uid, {}});
      return;
    }
    std::vector<std::string> gone;
    if (event.dates == EventDates::FROM_TODAY || there->dates == EventDates::FROM_TODAY) {
      gone = GoneFromToday(event.lines, still, today);
    }
    if (!gone.empty()) {
      SyncedEvent edited{std::move(event.href), there->etag, std::move(event.uid), still, EventDates::FROM_TODAY};
      plan.edits.push_back(PlannedSeriesEdit{std::move(edited), std::move(gone), {}});
      return;
    }
    std::string etag = there->etag == event.etag ? std::move(event.etag) : there->etag;
    plan.events.push_back(SyncedEvent{std::move(event.href), std::move(etag), std::move(event.uid),
                                      event.lines.empty() ? std::move(event.lines) : std::move(still), there->dates});
    return;
  }
  if (goneHere && !there->lines.empty() && !here.HoldsAll(there->lines)) {
    // Changed or deleted here and changed there: the server's version comes in beside
    // whatever stands here now, and nothing is deleted. (When the server's version stands here
    // already, a sync cut short before its record was written brought it down.)
    plan.conflicts.push_back(SyncConflict{event.lines.front(), there->lines});
    BringDown(*there, here, plan);
  } else {
    // The lines claimed for it above are those still here as made.
    std::unordered_map<std::string, int> claimed;
    for (const std::string& line : still) claimed[line]++;
    auto holds = [&claimed](const std::string& line) {
      auto found = claimed.find(line);
      if (found == claimed.end() || found->second == 0) return false;
      found->second--;
      return true;
    };
    BringDown(*there, here, plan, ReplaceHere(event.lines, *there, today, holds, plan));
    // Cancelled there, or changed to what no line holds: its lines went as for a deletion.
    if (there->lines.empty()) {
      if (!still.empty()) plan.deletedHere++;
      return;
    }
  }
  plan.down++;
}

PlannedPut PutOf(const ExportedEvent& event, const std::vector<std::string>& lines, const std::string& collectionPath) {
  return PlannedPut{collectionPath + ResourceName(event.uid), event.uid, event.calendar, lines[event.line]};
}

// The new dated lines here that stand for a series' occurrences changed: each for a line gone of
// its day, or else for one of its text on the nearest day (an occurrence moved).
void PairChangedOccurrences(SyncPlan& plan, const std::vector<ExportedEvent>& exported,
                            const std::vector<std::string>& lines, UnclaimedLines& here,
                            const std::string& collectionPath) {
  struct NewLine {
    const ExportedEvent* event;
    int day;
    std::string text;
  };
  auto dayOf = [](const std::string& line, int* day) {
    CalendarDate date;
    if (!DayOfDatedLine(line, &date)) return false;
    *day = DaysSinceEpoch(date.year, date.month, date.day);
    return true;
  };
  std::vector<NewLine> fresh;
  for (const ExportedEvent& event : exported) {
    int day = 0;
    if (plan.edits.empty() || here.IsClaimed(event.line) || !dayOf(lines[event.line], &day)) continue;
    fresh.push_back(NewLine{&event, day, SplitScheduleLine(lines[event.line]).text});
  }
  for (bool sameDay : {true, false}) {
    for (const NewLine& line : fresh) {
      if (here.IsClaimed(line.event->line)) continue;
      // The old line it stands for: of its day, or of its text on the nearest day.
      PlannedSeriesEdit* bestEdit = nullptr;
      size_t best = 0;
      int bestDistance = 0;
      for (PlannedSeriesEdit& edit : plan.edits) {
        for (size_t i = 0; i < edit.deleted.size(); i++) {
          int day = 0;
          dayOf(edit.deleted[i], &day);
          if (sameDay ? line.day != day : line.text != SplitScheduleLine(edit.deleted[i]).text) continue;
          if (bestEdit != nullptr && std::abs(line.day - day) >= bestDistance) continue;
          bestEdit = &edit;
          best = i;
          bestDistance = std::abs(line.day - day);
        }
      }
      if (bestEdit == nullptr) continue;
      here.ClaimIndex(line.event->line, lines[line.event->line]);
      bestEdit->changed.push_back(OccurrenceChange{bestEdit->deleted[best], PutOf(*line.event, lines, collectionPath)});
      bestEdit->deleted.erase(bestEdit->deleted.begin() + static_cast<std::ptrdiff_t>(best));
    }
  }
}

}  // namespace

SyncPlan PlanSync(SyncState last, const std::vector<std::string>& lines, const std::vector<ExportedEvent>& exported,
                  const RecordedLookup& madeBy, const std::vector<RemoteEvent>& remote, const std::string& collectionPath,
                  const CalendarDate& today, const std::vector<bool>& sameThere) {
  SyncPlan plan;
  // The record of a sync with little new is about as long as the server's events.
  plan.events.reserve(remote.size());
  UnclaimedLines here(lines);
  // Keyed by the hrefs of `remote` and the UIDs of `exported`, which outlive the maps.
  absl::flat_hash_map<std::string_view, const RemoteEvent*> thereByHref;
  for (const RemoteEvent& event : remote) thereByHref[event.href] = &event;
  for (size_t i = 0; i < last.events.size(); i++) {
    SyncedEvent& event = last.events[i];
    auto there = thereByHref.find(event.href);
    const RemoteEvent* held = there != thereByHref.end() ? there->second : nullptr;
    if (there != thereByHref.end()) thereByHref.erase(there);
    // As the last sync left it: its ETag and dates are the record's, its lines not needed.
    RemoteEvent same;
    if (held == nullptr && i < sameThere.size() && sameThere[i]) {
      same = RemoteEvent{"", event.etag, true, "", {}, event.dates};
      held = &same;
    }
    PlanKnownEvent(event, held, here, today, plan);
  }

  // New there, first those that carry the UID of a line here: put from here before (by a sync
  // that was cut short, or an export taken there), they stand for that line.
  absl::flat_hash_map<std::string_view, size_t> lineOfUid;
  for (const ExportedEvent& event : exported) lineOfUid[event.uid] = event.line;
  std::vector<const RemoteEvent*> fresh;
  for (const RemoteEvent& event : remote) {
    if (thereByHref.count(event.href) == 0 || !event.readable) continue;
    auto line = lineOfUid.find(event.uid);
    if (line == lineOfUid.end() || !here.ClaimIndex(line->second, lines[line->second])) {
      fresh.push_back(&event);
      continue;
    }
    SyncedEvent linked{event.href, event.etag, event.uid, {lines[line->second]}};
    if (event.lines != linked.lines) {
      // The same UID with other content: the server's version comes in beside the line.
      plan.conflicts.push_back(SyncConflict{lines[line->second], event.lines});
      for (const std::string& there : event.lines) {
        if (!here.Claim(there)) plan.addHere.push_back(there);
      }
      linked.lines.insert(linked.lines.end(), event.lines.begin(), event.lines.end());
      plan.down++;
    }
    plan.events.push_back(std::move(linked));
  }
  for (const RemoteEvent* event : fresh) {
    // An event imported here before is known by the lines its import made, where they still are.
    const RecordedEvent* made = madeBy(event->uid);
    if (made != nullptr && made->lines != event->lines && !made->lines.empty()) {
      // Changed there since: its lines here are replaced, as an import of it again would.
      auto holds = [&here](const std::string& line) { return here.Claim(line); };
      BringDown(*event, here, plan, ReplaceHere(made->lines, *event, today, holds, plan));
      plan.down++;
      continue;
    }
    if (BringDown(*event, here, plan)) plan.down++;
  }

  PairChangedOccurrences(plan, exported, lines, here, collectionPath);
  for (const ExportedEvent& event : exported) {
    if (here.IsClaimed(event.line)) continue;
    plan.puts.push_back(PutOf(event, lines, collectionPath));
  }
  return plan;
}

std::vector<std::string> ApplyPlanHere(const std::vector<std::string>& pieces, const SyncPlan& plan) {
  std::unordered_map<std::string, int> removing;
  for (const std::string& line : plan.removeHere) removing[line]++;
  std::vector<std::string> out;
  bool followsPrevious = true;
  for (const std::string& piece : pieces) {
    std::string text = piece;
    if (EndsLine(text)) text.pop_back();
    auto remove = removing.find(text);
    if (remove != removing.end() && remove->second > 0) {
      remove->second--;
      followsPrevious = false;
      continue;
    }
    AppendPiece(out, piece, followsPrevious);
    followsPrevious = true;
  }
  for (const std::string& line : plan.addHere) AppendPiece(out, line + "\n", false);
  return out;
}
