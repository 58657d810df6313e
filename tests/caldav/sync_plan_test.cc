// The two-way rules on small cases: what goes up, comes down, is deleted where, and where both
// sides changed the same entry; and the schedule's rewrite from a plan.
#include <gtest/gtest.h>

#include "../case_names.h"
#include "caldav/sync_plan.h"

namespace {

// No event was ever imported here.
const RecordedLookup NoRecord = [](std::string_view) -> const RecordedEvent* { return nullptr; };

const std::string COLLECTION = "/alice/calendar/";
const CalendarDate TODAY{2027, 1, 4, 1};

std::vector<ExportedEvent> Exported(const std::vector<std::string>& lines) {
  return ExportEvents(lines, "/home/alice/yotei.dat", CalendarDate{2026, 12, 21, 1}, 0);
}

// The UID the export gives the first line of `text` in a schedule of that line alone.
std::string UidOf(const std::string& text) { return Exported({text}).front().uid; }

// An event of the last sync and the server's event now.
SyncedEvent Known(const std::string& name, const std::string& etag, std::vector<std::string> lines) {
  return SyncedEvent{COLLECTION + name, etag, name + "-uid", std::move(lines)};
}
RemoteEvent There(const std::string& name, const std::string& etag, std::vector<std::string> lines) {
  return RemoteEvent{COLLECTION + name, etag, true, name + "-uid", std::move(lines)};
}

struct Case {
  const char* what;
  std::vector<SyncedEvent> last;
  std::vector<std::string> here;
  std::vector<RemoteEvent> there;
  std::vector<std::string> puts;      // lines put
  std::vector<std::string> deletes;   // hrefs deleted there
  std::vector<std::string> removeHere;
  std::vector<std::string> addHere;
  size_t conflicts;
  size_t recorded;                    // events in the record, before the puts'
};

TEST(SyncPlan, Rules) {
  const std::string A = "2099/01/05,dentist";
  const std::string B = "mon,rubbish";
  const std::string C = "2099/02/10@09:00,phone";
  const std::string C2 = "2099/02/10@11:00,phone later";
  const std::string A2 = "2099/01/06,dentist";
  const Case cases[] = {
      {"first sync up: entries go, a note does not", {}, {A, B, "; note"}, {}, {A, B}, {}, {}, {}, 0, 0},
      {"first sync: an event with a line's UID stands for it (a put cut short)",
       {}, {A, B}, {RemoteEvent{COLLECTION + "x.ics", "\"1\"", true, UidOf(A), {A}}}, {B}, {}, {}, {}, 0, 1},
      {"first sync: an event of a line's content stands for it", {}, {A, C}, {There("p.ics", "\"1\"", {C})},
       {A}, {}, {}, {}, 0, 1},
      {"first sync: an event not here comes down", {}, {A}, {There("p.ics", "\"1\"", {C})}, {A}, {}, {}, {C}, 0, 1},
      {"nothing new", {Known("a.ics", "\"1\"", {A})}, {A}, {There("a.ics", "\"1\"", {A})}, {}, {}, {}, {}, 0, 1},
      {"deleted here", {Known("a.ics", "\"1\"", {A})}, {}, {There("a.ics", "\"1\"", {A})}, {}, {COLLECTION + "a.ics"},
       {}, {}, 0, 0},
      {"deleted there", {Known("a.ics", "\"1\"", {A})}, {A, B}, {}, {B}, {}, {A}, {}, 0, 0},
      {"changed there", {Known("p.ics", "\"1\"", {C})}, {C}, {There("p.ics", "\"2\"", {C2})}, {}, {}, {C}, {C2}, 0, 1},
      {"changed here: the old event deleted, the new line put", {Known("a.ics", "\"1\"", {A})}, {A2},
       {There("a.ics", "\"1\"", {A})}, {A2}, {COLLECTION + "a.ics"}, {}, {}, 0, 0},
      {"changed on both sides: both kept, nothing deleted", {Known("a.ics", "\"1\"", {A})}, {A2},
       {There("a.ics", "\"2\"", {"2099/01/07,dentist moved"})}, {A2}, {}, {}, {"2099/01/07,dentist moved"}, 1, 1},
      {"deleted here, changed there: the server's version comes back", {Known("a.ics", "\"1\"", {A})}, {},
       {There("a.ics", "\"2\"", {A2})}, {}, {}, {}, {A2}, 1, 1},
      {"a new ETag with the same lines is no change", {Known("a.ics", "", {A})}, {A}, {There("a.ics", "\"9\"", {A})},
       {}, {}, {}, {}, 0, 1},
      {"an event no line holds is never deleted from here", {Known("t.ics", "\"1\"", {})}, {},
       {There("t.ics", "\"1\"", {})}, {}, {}, {}, {}, 0, 1},
      {"an event that could not be read decides nothing", {Known("p.ics", "\"1\"", {C})}, {},
       {RemoteEvent{COLLECTION + "p.ics", "\"2\"", false, "", {}}}, {}, {}, {}, {}, 0, 1},
      {"an event that lost some lines here keeps the rest", {Known("w.ics", "\"1\"", {"2027/01/04,x", "2027/01/18,x"})},
       {"2027/01/18,x"}, {There("w.ics", "\"1\"", {"2027/01/04,x", "2027/01/18,x"})}, {}, {}, {}, {}, 0, 1},
      {"changed there and brought here by a sync cut short: no conflict, nothing twice",
       {Known("p.ics", "\"1\"", {C})}, {C2}, {There("p.ics", "\"2\"", {C2})}, {}, {}, {}, {}, 0, 1},
      {"the record's ETag: as the record has it, without its data", {Known("a.ics", "\"1\"", {A})}, {A},
       {RemoteEvent{COLLECTION + "a.ics", "\"1\"", true, "", {}}}, {}, {}, {}, {}, 0, 1},
      {"the record's ETag, deleted here: deleted there", {Known("a.ics", "\"1\"", {A})}, {},
       {RemoteEvent{COLLECTION + "a.ics", "\"1\"", true, "", {}}}, {}, {COLLECTION + "a.ics"}, {}, {}, 0, 0},
      {"two equal lines: each its own event", {Known("a.ics", "\"1\"", {A})}, {A, A}, {There("a.ics", "\"1\"", {A})},
       {A}, {}, {}, {}, 0, 1},
  };
  for (const Case& c : cases) {
    SyncState last;
    last.events = c.last;
    SyncPlan plan = PlanSync(last, c.here, Exported(c.here), NoRecord, c.there, COLLECTION, TODAY);
    std::vector<std::string> puts, deletes;
    for (const PlannedPut& put : plan.puts) puts.push_back(put.line);
    for (const PlannedDelete& remove : plan.deletes) deletes.push_back(remove.href);
    EXPECT_EQ(puts, c.puts) << c.what;
    EXPECT_EQ(deletes, c.deletes) << c.what;
    EXPECT_EQ(plan.removeHere, c.removeHere) << c.what;
    EXPECT_EQ(plan.addHere, c.addHere) << c.what;
    EXPECT_EQ(plan.conflicts.size(), c.conflicts) << c.what;
    EXPECT_EQ(plan.events.size(), c.recorded) << c.what;
  }
}

// A listing that names an event with the record's ETag sends no data of it: the record's UID and
// lines stand for it in the next record.
TEST(SyncPlan, UnchangedEventKeepsItsRecord) {
  SyncState last;
  last.events = {Known("w.ics", "\"1\"", {"2099/01/05,a", "2099/01/12,a"})};
  std::vector<std::string> here = {"2099/01/05,a", "2099/01/12,a"};
  SyncPlan plan = PlanSync(last, here, Exported(here), NoRecord,
                           {RemoteEvent{COLLECTION + "w.ics", "\"1\"", true, "", {}}}, COLLECTION, TODAY);
  ASSERT_EQ(plan.events.size(), 1u);
  EXPECT_EQ(plan.events[0].uid, "w.ics-uid");
  EXPECT_EQ(plan.events[0].lines, here);
  EXPECT_TRUE(plan.addHere.empty() && plan.removeHere.empty() && plan.puts.empty() && plan.deletes.empty());
}

// An event the listing found as the last sync left it is not held a second time: marked as the
// same there, it stays in the record with its lines, and is deleted there when deleted here; one
// neither listed nor marked was deleted there.
TEST(SyncPlan, AnEventMarkedAsTheSameThereIsTakenFromTheRecord) {
  const std::string A = "2099/01/05,dentist";
  const std::string B = "2099/01/06,haircut";
  SyncState last;
  last.events = {Known("a.ics", "\"1\"", {A}), Known("b.ics", "\"1\"", {B})};
  SyncPlan kept = PlanSync(last, {A, B}, Exported({A, B}), NoRecord, {}, COLLECTION, TODAY, {true, true});
  ASSERT_EQ(kept.events.size(), 2u);
  EXPECT_EQ(kept.events[0].href, COLLECTION + "a.ics");
  EXPECT_EQ(kept.events[0].etag, "\"1\"");
  EXPECT_EQ(kept.events[1].lines, std::vector<std::string>{B});
  EXPECT_TRUE(kept.removeHere.empty());
  EXPECT_TRUE(kept.deletes.empty());
  EXPECT_TRUE(kept.puts.empty());

  SyncPlan deletedHere = PlanSync(last, {B}, Exported({B}), NoRecord, {}, COLLECTION, TODAY, {true, true});
  ASSERT_EQ(deletedHere.deletes.size(), 1u);
  EXPECT_EQ(deletedHere.deletes[0].href, COLLECTION + "a.ics");

  SyncPlan deletedThere = PlanSync(last, {A, B}, Exported({A, B}), NoRecord, {}, COLLECTION, TODAY, {false, true});
  EXPECT_EQ(deletedThere.removeHere, std::vector<std::string>{A});
  ASSERT_EQ(deletedThere.events.size(), 1u);
  EXPECT_EQ(deletedThere.events[0].href, COLLECTION + "b.ics");
}

TEST(SyncPlan, PutsAsTheExportWritesThem) {
  std::vector<std::string> here = {"2099/01/05,dentist", "2099/01/05,dentist"};
  SyncPlan plan = PlanSync(SyncState{}, here, Exported(here), NoRecord, {}, COLLECTION, TODAY);
  ASSERT_EQ(plan.puts.size(), 2u);
  EXPECT_NE(plan.puts[0].uid, plan.puts[1].uid);
  EXPECT_NE(plan.puts[0].href, plan.puts[1].href);
  for (const PlannedPut& put : plan.puts) {
    EXPECT_EQ(put.href.rfind(COLLECTION, 0), 0u);
    EXPECT_EQ(put.href.find('@'), std::string::npos);
    EXPECT_NE(put.calendar.find("UID:" + put.uid), std::string::npos);
    EXPECT_NE(put.calendar.find("SUMMARY:dentist"), std::string::npos);
  }
}

// An event imported here before (by --import-ics or a sync with another record) is known on a
// first sync by the lines its import made; what comes down is told to the import record.
TEST(SyncPlan, ImportRecord) {
  const std::string C = "2099/02/10@09:00,phone";
  const std::string C2 = "2099/02/10@11:00,phone later";
  const RecordedEvent made{"p.ics-uid", {C}};
  RecordedLookup record = [&made](std::string_view uid) { return uid == made.uid ? &made : nullptr; };
  struct Case {
    const char* what;
    std::vector<std::string> here;
    std::vector<std::string> there;
    std::vector<std::string> removeHere;
    std::vector<std::string> addHere;
    int down;
  };
  const Case cases[] = {
      {"unchanged since its import", {C}, {C}, {}, {}, 0},
      {"changed there since its import: its lines replaced", {C, "mon,x"}, {C2}, {C}, {C2}, 1},
      {"its lines changed here: the server's version comes in beside them", {"2099/02/10,mine"}, {C2}, {}, {C2}, 1},
  };
  for (const Case& c : cases) {
    SyncPlan plan = PlanSync(SyncState{}, c.here, Exported(c.here), record, {There("p.ics", "\"1\"", c.there)}, COLLECTION, TODAY);
    EXPECT_EQ(plan.removeHere, c.removeHere) << c.what;
    EXPECT_EQ(plan.addHere, c.addHere) << c.what;
    EXPECT_EQ(plan.down, c.down) << c.what;
    EXPECT_TRUE(plan.deletes.empty()) << c.what;
    ASSERT_EQ(plan.imported.size(), 1u) << c.what;
    EXPECT_EQ(plan.imported[0].uid, "p.ics-uid") << c.what;
    EXPECT_EQ(plan.imported[0].lines, c.there) << c.what;
  }
  // Deleted there and deleted here take the event out of the import record.
  SyncState last;
  last.events = {Known("p.ics", "\"1\"", {C}), Known("q.ics", "\"1\"", {"mon,q"})};
  SyncPlan plan = PlanSync(last, {C}, Exported({C}), record, {There("q.ics", "\"1\"", {"mon,q"})}, COLLECTION, TODAY);
  ASSERT_EQ(plan.imported.size(), 2u);
  EXPECT_TRUE(plan.imported[0].lines.empty());
  EXPECT_TRUE(plan.imported[1].lines.empty());
  EXPECT_EQ(plan.removeHere, std::vector<std::string>{C});
  EXPECT_EQ(plan.deletes.size(), 1u);
}

TEST(SyncPlan, ScheduleRewrite) {
  SyncPlan plan;
  plan.removeHere = {"mon,x", "gone,y"};
  plan.addHere = {"2099/01/01,new"};
  // Only the first "mon,x" goes, a line not there as made is nothing, and the last line gets
  // its line end before the new one.
  std::vector<std::string> pieces = {"a\n", "mon,x\n", "mon,x\n", "b"};
  std::vector<std::string> wanted = {"a\n", "mon,x\n", "b\n", "2099/01/01,new\n"};
  EXPECT_EQ(ApplyPlanHere(pieces, plan), wanted);
}

// A series there whose rule came down as dated lines: lines of it deleted or changed here become
// edits of the series (an EXDATE, an instance of its own), a changed line found by its day or its
// text; lines before today (moved out with the old entries) and other events' lines do not.
struct SeriesCase {
  const char* what;
  EventDates dates;                   // of the event in the last sync's record
  std::vector<std::string> here;
  std::vector<std::string> deleted;   // of the one edit planned
  std::vector<std::pair<std::string, std::string>> changed;
  std::vector<std::string> puts;
  std::vector<std::string> recorded;  // lines of the record's event, when not edited
};

void PrintTo(const SeriesCase& c, std::ostream* out) { *out << c.what; }

class SeriesPlan : public testing::TestWithParam<SeriesCase> {};

const std::string S1 = "2027/01/04@09:00-10:00,course";
const std::string S2 = "2027/01/18@09:00-10:00,course";
const std::string S3 = "2027/02/01@09:00-10:00,course";
const std::string PAST = "2026/12/21@09:00-10:00,course";

TEST_P(SeriesPlan, EditsTheSeries) {
  const SeriesCase& c = GetParam();
  std::vector<std::string> made = {PAST, S1, S2, S3};
  SyncState last;
  last.events = {SyncedEvent{COLLECTION + "s.ics", "\"1\"", "s-uid", made, c.dates}};
  RemoteEvent there{COLLECTION + "s.ics", "\"1\"", true, "s-uid", {S1, S2, S3}, c.dates};
  SyncPlan plan = PlanSync(last, c.here, Exported(c.here), NoRecord, {there}, COLLECTION, TODAY);
  std::vector<std::string> puts;
  for (const PlannedPut& put : plan.puts) puts.push_back(put.line);
  EXPECT_EQ(puts, c.puts);
  EXPECT_TRUE(plan.deletes.empty());
  EXPECT_TRUE(plan.removeHere.empty());
  EXPECT_TRUE(plan.addHere.empty());
  if (c.deleted.empty() && c.changed.empty()) {
    EXPECT_TRUE(plan.edits.empty());
    ASSERT_EQ(plan.events.size(), 1u);
    EXPECT_EQ(plan.events[0].lines, c.recorded);
    return;
  }
  ASSERT_EQ(plan.edits.size(), 1u);
  const PlannedSeriesEdit& edit = plan.edits[0];
  EXPECT_EQ(edit.event.href, COLLECTION + "s.ics");
  EXPECT_EQ(edit.event.etag, "\"1\"");
  EXPECT_EQ(edit.deleted, c.deleted);
  std::vector<std::pair<std::string, std::string>> changed;
  for (const OccurrenceChange& change : edit.changed) {
    changed.emplace_back(change.oldLine, change.now.line);
    EXPECT_NE(change.now.calendar.find("BEGIN:VEVENT"), std::string::npos);
  }
  EXPECT_EQ(changed, c.changed);
  // Not in the record until the edit is sent; then as the server has it.
  EXPECT_TRUE(plan.events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeriesPlan,
    testing::Values(
        SeriesCase{"an occurrence deleted", EventDates::FROM_TODAY, {PAST, S1, S3}, {S2}, {}, {}, {}},
        SeriesCase{"today's occurrence deleted", EventDates::FROM_TODAY, {PAST, S2, S3}, {S1}, {}, {}, {}},
        SeriesCase{"a past line moved out is no deletion", EventDates::FROM_TODAY, {S1, S2, S3}, {}, {}, {}, {S1, S2, S3}},
        SeriesCase{"an occurrence's time changed", EventDates::FROM_TODAY,
                   {PAST, S1, "2027/01/18@10:00-11:00,course", S3}, {}, {{S2, "2027/01/18@10:00-11:00,course"}}, {}, {}},
        SeriesCase{"an occurrence moved keeps its text", EventDates::FROM_TODAY,
                   {PAST, S1, "2027/01/20@09:00-10:00,course", S3}, {}, {{S2, "2027/01/20@09:00-10:00,course"}}, {}, {}},
        SeriesCase{"a moved occurrence is the nearest one of its text", EventDates::FROM_TODAY,
                   {PAST, "2027/02/02@09:00-10:00,course"}, {S1, S2}, {{S3, "2027/02/02@09:00-10:00,course"}}, {}, {}},
        SeriesCase{"an occurrence renamed keeps its day", EventDates::FROM_TODAY, {PAST, S1, "2027/01/18,dentist", S3}, {},
                   {{S2, "2027/01/18,dentist"}}, {}, {}},
        SeriesCase{"a new line of another day and text is a new event", EventDates::FROM_TODAY,
                   {PAST, S1, S3, "2027/01/19,dentist"}, {S2}, {}, {"2027/01/19,dentist"}, {}},
        SeriesCase{"a repeating line is no occurrence", EventDates::FROM_TODAY, {PAST, S1, S3, "mon,course"}, {S2}, {},
                   {"mon,course"}, {}},
        SeriesCase{"an event whose dates are given keeps the rest", EventDates::GIVEN, {PAST, S1, S3}, {}, {}, {},
                   {PAST, S1, S3}}),
    CaseName());

// A series' occurrences changed here and the series changed there: the server's version is
// brought in by the rule of an event's old lines, no edit is made of it.
TEST(SyncPlan, ASeriesChangedOnBothSidesIsNoEdit) {
  const std::string A = "2027/01/18,x";
  const std::string B = "2027/02/01,x";
  SyncState last;
  last.events = {SyncedEvent{COLLECTION + "s.ics", "\"1\"", "s-uid", {A, B}, EventDates::FROM_TODAY}};
  RemoteEvent there{COLLECTION + "s.ics", "\"2\"", true, "s-uid", {A, B, "2027/02/15,x"}, EventDates::FROM_TODAY};
  SyncPlan plan = PlanSync(last, {B}, Exported({B}), NoRecord, {there}, COLLECTION, TODAY);
  EXPECT_TRUE(plan.edits.empty());
  EXPECT_EQ(plan.addHere, (std::vector<std::string>{A, "2027/02/15,x"}));
}

// An event cancelled there (its lines now none) takes out its lines still as made, counted as a
// deletion; a line changed here stays and goes up; deleted on both sides is no conflict.
TEST(SyncPlan, CancelledThere) {
  const std::string C = "2099/02/10@09:00,meeting";
  const std::string MINE = "2099/02/10@09:00,meeting (mine)";
  struct Case {
    const char* what;
    std::vector<std::string> here;
    std::vector<std::string> removeHere;
    std::vector<std::string> puts;
    int deletedHere;
  };
  const Case cases[] = {
      {"its line goes", {C, "mon,x"}, {C}, {"mon,x"}, 1},
      {"a line changed here stays", {MINE}, {}, {MINE}, 0},
      {"deleted here too", {}, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SyncState last;
    last.events = {Known("p.ics", "\"1\"", {C})};
    if (c.here.size() > 1) last.events.push_back(SyncedEvent{COLLECTION + "x.ics", "\"1\"", UidOf("mon,x"), {}});
    SyncPlan plan = PlanSync(last, c.here, Exported(c.here), NoRecord, {There("p.ics", "\"2\"", {})}, COLLECTION, TODAY);
    std::vector<std::string> puts;
    for (const PlannedPut& put : plan.puts) puts.push_back(put.line);
    EXPECT_EQ(plan.removeHere, c.removeHere) << c.what;
    EXPECT_EQ(puts, c.puts) << c.what;
    EXPECT_EQ(plan.deletedHere, c.deletedHere) << c.what;
    EXPECT_EQ(plan.down, 0) << c.what;
    EXPECT_TRUE(plan.conflicts.empty()) << c.what;
    EXPECT_TRUE(plan.deletes.empty()) << c.what;
  }
}

}  // namespace
