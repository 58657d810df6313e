// A calendar whose last refresh failed: its last copy stays in the view, and the view names it
// until a refresh goes well; a file: calendar is never taken for one.
#include "schedule_file/fetch_failure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "schedule_file/schedule_view.h"
#include "tests/temp_dir.h"

namespace {

struct CalendarHome {
  TempDir home{"qx-fetch-failure"};
  std::string family = home.path + "cals/family.dat";
  std::string work = home.path + "cals/work.dat";

  CalendarHome() {
    std::filesystem::create_directory(home.path + "cals");
    WriteBytes(home.path + "QX3_CALS.CFG",
               "family,ics:https://example.org/f.ics\r\nwork,caldav:https://dav.example/w/\r\nown,file:own.dat\r\n");
    WriteBytes(family, "2099/01/05,dinner\r\n");
    WriteBytes(work, "2099/01/06,meeting\r\n");
    WriteBytes(home.path + "own.dat", "2099/01/07,own\r\n");
  }
  ScheduleView View() const { return ViewSchedules(home.path, home.path + "QX3YOTEI.CFG"); }
};

TEST(FetchFailure, IsNamedWhileTheLastCopyStaysInTheView) {
  CalendarHome calendars;
  ASSERT_EQ(MarkFetchFailed(calendars.family, "the server cannot be reached"), 0);
  ScheduleView view = calendars.View();
  ASSERT_EQ(view.problems.size(), 1u);
  EXPECT_EQ(view.problems[0], "calendar family not fetched: the server cannot be reached");
  ASSERT_EQ(view.schedules.size(), 4u);
  EXPECT_EQ(view.schedules[1].path, calendars.family);
  EXPECT_EQ(ReadBytes(calendars.family), "2099/01/05,dinner\r\n");
}

TEST(FetchFailure, OfOneCalendarIsNotAnothersInTheSameFolder) {
  CalendarHome calendars;
  ASSERT_EQ(MarkFetchFailed(calendars.work, "sync failed"), 0);
  EXPECT_EQ(FetchFailure(calendars.family), "");
  EXPECT_EQ(FetchFailure(calendars.work), "sync failed");
  ScheduleView view = calendars.View();
  ASSERT_EQ(view.problems.size(), 1u);
  EXPECT_EQ(view.problems[0], "calendar work not fetched: sync failed");
}

TEST(FetchFailure, IsNoLongerNamedAfterARefreshThatWentWell) {
  CalendarHome calendars;
  ASSERT_EQ(MarkFetchFailed(calendars.family, "HTTP 404"), 0);
  ClearFetchFailure(calendars.family);
  EXPECT_EQ(FetchFailure(calendars.family), "");
  EXPECT_TRUE(calendars.View().problems.empty());
}

TEST(FetchFailure, BesideAFileCalendarIsNotItsMark) {
  // A file: calendar is read where it is and never fetched: a file of that name beside it is
  // someone else's.
  CalendarHome calendars;
  WriteBytes(calendars.home.path + "yotei.err", "not ours\r\n");
  EXPECT_TRUE(calendars.View().problems.empty());
}

}  // namespace
