// The rules event by event: first the events of the last sync, then the new ones there, then the
// lines here that no event stands for. Lines are matched by their exact bytes, each claimed once.
#include "caldav/sync_plan.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "machine/dos_text.h"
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
    std::vector<size_t>& indices = free_[text];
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
  std::unordered_map<std::string, std::vector<size_t>> free_;
  std::vector<bool> claimed_;
};

// A server's event that comes down: each of its lines already here unclaimed is taken for it
// (what a sync cut short left), the others are added. Whether anything was added.
bool BringDown(const RemoteEvent& event, UnclaimedLines& here, SyncPlan& plan) {
  bool added = false;
  for (const std::string& line : event.lines) {
    if (here.Claim(line)) continue;
    plan.addHere.push_back(line);
    added = true;
  }
  plan.events.push_back(SyncedEvent{event.href, event.etag, event.uid, event.lines});
  plan.imported.push_back(RecordedEvent{event.uid, event.lines});
  return added;
}

// The name of a new event's resource: its UID with only characters no server quotes.
std::string ResourceName(const std::string& uid) {
  std::string name;
  for (char c : uid) name.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '-');
  return name + ".ics";
}

// The event of the last sync `event`, which the server holds now as `there` (null: deleted there).
void PlanKnownEvent(const SyncedEvent& event, const RemoteEvent* there, UnclaimedLines& here, SyncPlan& plan) {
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
    plan.events.push_back(event);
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
    plan.events.push_back(SyncedEvent{event.href, there->etag, event.uid, event.lines.empty() ? event.lines : still});
    return;
  }
  if (goneHere && !(there->lines.size() > 0 && here.HoldsAll(there->lines))) {
    // Changed or deleted here and changed there: the server's version comes in beside
    // whatever stands here now, and nothing is deleted. (When the server's version stands here
    // already, a sync cut short before its record was written brought it down.)
    plan.conflicts.push_back(SyncConflict{event.lines.front(), there->lines});
  } else {
    plan.removeHere.insert(plan.removeHere.end(), still.begin(), still.end());
  }
  BringDown(*there, here, plan);
  plan.down++;
}

}  // namespace

SyncPlan PlanSync(const SyncState& last, const std::vector<std::string>& lines, const std::vector<ExportedEvent>& exported,
                  const ImportRecord& record, const std::vector<RemoteEvent>& remote, const std::string& collectionPath) {
  SyncPlan plan;
  UnclaimedLines here(lines);
  std::unordered_map<std::string, const RemoteEvent*> thereByHref;
  for (const RemoteEvent& event : remote) thereByHref[event.href] = &event;
  for (const SyncedEvent& event : last.events) {
    auto there = thereByHref.find(event.href);
    PlanKnownEvent(event, there != thereByHref.end() ? there->second : nullptr, here, plan);
    if (there != thereByHref.end()) thereByHref.erase(there);
  }

  // New there, first those that carry the UID of a line here: put from here before (by a sync
  // that was cut short, or an export taken there), they stand for that line.
  std::unordered_map<std::string, size_t> lineOfUid;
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
    const RecordedEvent* made = FindRecordedEvent(record, event->uid);
    if (made != nullptr && made->lines != event->lines && here.HoldsAll(made->lines) && !made->lines.empty()) {
      // Changed there since: its lines here are replaced, as an import of it again would.
      for (const std::string& line : made->lines) here.Claim(line);
      plan.removeHere.insert(plan.removeHere.end(), made->lines.begin(), made->lines.end());
      BringDown(*event, here, plan);
      plan.down++;
      continue;
    }
    if (BringDown(*event, here, plan)) plan.down++;
  }

  for (const ExportedEvent& event : exported) {
    if (here.IsClaimed(event.line)) continue;
    plan.puts.push_back(PlannedPut{collectionPath + ResourceName(event.uid), event.uid, event.calendar, lines[event.line]});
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
