// The UIDs of a schedule's export stay when it moves with the files beside it, differ for another
// schedule, and an export made when the UIDs named the schedule by its path still finds its lines.
#include <gtest/gtest.h>

#include <filesystem>

#include "../temp_dir.h"
#include "calendar_files.h"
#include "calendar_io/calendar_modes.h"
#include "calendar_io/ics_export.h"
#include "calendar_io/import_merge.h"
#include "schedule_file/schedule_identity.h"
#include "tests/case_names.h"

namespace {

class UidMove : public JapanTime {};

const char SCHEDULE[] = "mon,a\r\n2026/12/24@10:00,b\r\nmon,a\r\n";

std::vector<std::string> Uids(const std::string& calendar) {
  std::vector<std::string> found;
  for (size_t at = calendar.find("\r\nUID:"); at != std::string::npos; at = calendar.find("\r\nUID:", at + 1)) {
    found.push_back(calendar.substr(at + 6, calendar.find("\r\n", at + 6) - at - 6));
  }
  return found;
}

std::string ExportOf(const std::string& path, std::string_view identity) {
  std::vector<std::string> lines = {"mon,a\n", "2026/12/24@10:00,b\n", "mon,a\n"};
  return ExportSchedule(lines, identity, TestToday(), 0).calendar;
}

TEST_F(UidMove, UidsStayThroughAMoveAndDifferForAnotherSchedule) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("a"));
  WriteBytes(dir.File("a/yotei.dat"), SCHEDULE);
  std::vector<std::string> before = Uids(ExportOf(dir.File("a/yotei.dat"), ScheduleIdentity(dir.File("a/yotei.dat"))));
  ASSERT_EQ(before.size(), 3u);
  std::filesystem::copy(dir.File("a"), dir.File("copy"));
  std::filesystem::rename(dir.File("a"), dir.File("b"));
  EXPECT_EQ(Uids(ExportOf(dir.File("b/yotei.dat"), ScheduleIdentity(dir.File("b/yotei.dat")))), before);
  EXPECT_EQ(Uids(ExportOf(dir.File("copy/yotei.dat"), ScheduleIdentity(dir.File("copy/yotei.dat")))), before);
  // The same lines in a schedule of its own, where the first one stood, and one beside it.
  std::filesystem::create_directory(dir.File("a"));
  WriteBytes(dir.File("a/yotei.dat"), SCHEDULE);
  WriteBytes(dir.File("b/work.dat"), SCHEDULE);
  for (const char* other : {"a/yotei.dat", "b/work.dat"}) {
    std::vector<std::string> theirs = Uids(ExportOf(dir.File(other), ScheduleIdentity(dir.File(other))));
    ASSERT_EQ(theirs.size(), 3u);
    for (size_t i = 0; i < 3; i++) EXPECT_NE(theirs[i], before[i]) << other;
  }
}

struct EarlierExportCase {
  const char* what;
  bool identityMadeBefore;   // the identity was made at the old place, before the export was moved
  bool moved;                // the directory moved after the export
};

void PrintTo(const EarlierExportCase& c, std::ostream* os) { *os << c.what; }

const EarlierExportCase EARLIER_CASES[] = {
    {"in place, no identity kept yet", false, false},
    {"in place, the identity made since", true, false},
    {"moved after the identity was made", true, true},
};

class EarlierExport : public UidMove, public ::testing::WithParamInterface<EarlierExportCase> {};

// An export of the path-named form, one event of it moved by a calendar program: imported, the
// moved event takes the place of its line (found by UID, not by its text), the others are there.
TEST_P(EarlierExport, FindsItsLines) {
  const EarlierExportCase& c = GetParam();
  TempDir dir;
  std::filesystem::create_directory(dir.File("a"));
  std::string path = dir.File("a/yotei.dat");
  WriteBytes(path, SCHEDULE);
  std::string calendar = ExportOf(path, ScheduleRealPath(path));
  size_t at = calendar.find("DTSTART:20261224T100000");
  ASSERT_NE(at, std::string::npos);
  calendar.replace(at, 23, "DTSTART:20261225T110000");
  if (c.identityMadeBefore) ASSERT_FALSE(ScheduleIdentity(path).empty());
  if (c.moved) {
    std::filesystem::rename(dir.File("a"), dir.File("b"));
    path = dir.File("b/yotei.dat");
  }
  IcsImport events;
  ASSERT_EQ(ReadIcsEvents(calendar, TestToday(), &events), ICS_READ);
  ScheduleImport done = ImportIntoSchedule(path, ReadScheduleIdentity(path).name, events, TestToday(), false);
  ASSERT_EQ(done.result, RewriteResult::OK);
  ASSERT_EQ(done.outcomes.size(), 3u);
  EXPECT_EQ(done.outcomes[0].action, ImportAction::ALREADY_THERE);
  EXPECT_EQ(done.outcomes[1].action, ImportAction::UPDATED);
  EXPECT_EQ(done.outcomes[2].action, ImportAction::ALREADY_THERE);
  EXPECT_EQ(ReadBytes(path), "mon,a\r\n2026/12/25@11:00,b\r\nmon,a\r\n");
}

INSTANTIATE_TEST_SUITE_P(Places, EarlierExport, ::testing::ValuesIn(EARLIER_CASES), CaseName());

}  // namespace
