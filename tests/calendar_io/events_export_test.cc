// The export's events one by one: asked for the calendars of some lines only, the others get none,
// and every event keeps the UID and line of the export that makes them all.
#include <gtest/gtest.h>

#include "calendar_io/ics_export.h"

namespace {

TEST(EventsExport, OnlyTheCalendarsAsked) {
  const std::vector<std::string> lines = {"2099/01/05,dentist", "; a note", "mon,rubbish", "2099/01/05,dentist"};
  const CalendarDate today{2027, 1, 4, 1};
  std::vector<ExportedEvent> all = ExportEvents(lines, "/home/alice/yotei.dat", today, 0);
  const std::vector<bool> wanted = {false, false, true, true};
  std::vector<ExportedEvent> some = ExportEvents(lines, "/home/alice/yotei.dat", today, 0, &wanted);
  const std::vector<bool> none;
  std::vector<ExportedEvent> uidsOnly = ExportEvents(lines, "/home/alice/yotei.dat", today, 0, &none);
  ASSERT_EQ(all.size(), 3u);   // the note is no event
  ASSERT_EQ(some.size(), all.size());
  ASSERT_EQ(uidsOnly.size(), all.size());
  for (size_t i = 0; i < all.size(); i++) {
    EXPECT_EQ(some[i].line, all[i].line) << i;
    EXPECT_EQ(some[i].uid, all[i].uid) << i;
    EXPECT_EQ(uidsOnly[i].uid, all[i].uid) << i;
    EXPECT_FALSE(all[i].calendar.empty()) << i;
    EXPECT_EQ(some[i].calendar, wanted[all[i].line] ? all[i].calendar : "") << i;
    EXPECT_TRUE(uidsOnly[i].calendar.empty()) << i;
  }
}

}  // namespace
