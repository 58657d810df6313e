// The two-way rules on small cases: what goes up, comes down, is deleted where, and where both
// sides changed the same entry; and the schedule's rewrite from a plan.
#include <gtest/gtest.h>

#include "caldav/sync_plan.h"

namespace {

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
    SyncPlan plan = PlanSync(last, c.here, Exported(c.here), ImportRecord{}, c.there, COLLECTION, TODAY);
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
  SyncPlan plan = PlanSync(last, here, Exported(here), ImportRecord{},
                           {RemoteEvent{COLLECTION + "w.ics", "\"1\"", true, "", {}}}, COLLECTION, TODAY);
  ASSERT_EQ(plan.events.size(), 1u);
  EXPECT_EQ(plan.events[0].uid, "w.ics-uid");
  EXPECT_EQ(plan.events[0].lines, here);
  EXPECT_TRUE(plan.addHere.empty() && plan.removeHere.empty() && plan.puts.empty() && plan.deletes.empty());
}

TEST(SyncPlan, PutsAsTheExportWritesThem) {
  std::vector<std::string> here = {"2099/01/05,dentist", "2099/01/05,dentist"};
  SyncPlan plan = PlanSync(SyncState{}, here, Exported(here), ImportRecord{}, {}, COLLECTION, TODAY);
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
  ImportRecord record;
  RecordEventLines(record, "p.ics-uid", {C});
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

}  // namespace
