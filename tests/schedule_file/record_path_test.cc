// The records beside a schedule: beside it under their own names, but named after each calendar
// in the home's folder of calendars, where the calendars' files share one folder.
#include "schedule_file/record_path.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/case_names.h"

namespace {

// Compares the path RecordPath gives for a schedule and a record name with the exact string
// expected. Each table row runs as a test of its own, and a last test pairs two calendars of one
// folder. No file is made, so the paths need not exist.
struct RecordCase {
  const char* what;
  const char* schedule;
  const char* record;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's words when it fails.
void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.what; }

class RecordPathOf : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordPathOf, IsBesideOrNamedAfterTheCalendar) {
  EXPECT_EQ(RecordPath(GetParam().schedule, GetParam().record), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordPathOf,
    testing::Values(RecordCase{"home schedule keeps yotei uid", "/h/QX3YOTEI.CFG", "yotei.uid", "/h/yotei.uid"},
                    RecordCase{"bare name", "yotei.dat", "yotei.dav", "yotei.dav"},
                    RecordCase{"calendar import record", "/h/cals/work.dat", "yotei.uid", "/h/cals/work.uid"},
                    RecordCase{"calendar sync record", "/h/cals/family.dat", "yotei.dav", "/h/cals/family.dav"},
                    RecordCase{"calendar archive", "/h/cals/work.dat", "yotei.old", "/h/cals/work.old"},
                    RecordCase{"relative calendar folder", "cals/w1.dat", "yotei.jnl", "cals/w1.jnl"},
                    RecordCase{"folder only ending in cals", "/h/mycals/work.dat", "yotei.uid", "/h/mycals/yotei.uid"},
                    RecordCase{"calendar folder deeper down", "/h/cals/sub/work.dat", "yotei.uid", "/h/cals/sub/yotei.uid"},
                    RecordCase{"file without extension", "/h/cals/work", "yotei.uid", "/h/cals/yotei.uid"}),
    CaseName());

TEST(RecordPath, TwoCalendarsOfOneFolderNeverShareARecord) {
  for (const char* record : {"yotei.uid", "yotei.dav", "yotei.old", "yotei.jnl"}) {
    EXPECT_NE(RecordPath("/h/cals/work.dat", record), RecordPath("/h/cals/family.dat", record)) << record;
  }
}

}  // namespace
