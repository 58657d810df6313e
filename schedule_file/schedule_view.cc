// Which files make the one view, so that the launcher and the calendar modes show the same entries.
#include "schedule_file/schedule_view.h"

#include "schedule_file/calendar_list.h"
#include "schedule_file/fetch_failure.h"
#include "system/file_identity.h"

namespace {

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.known && b.known && a.device == b.device && a.inode == b.inode;
}

}  // namespace

ScheduleView ViewSchedules(const std::string& home, const std::string& mainSchedule) {
  ScheduleView view;
  view.schedules.push_back({"", mainSchedule});
  CalendarList list = ReadCalendarList(home);
  view.problems = std::move(list.problems);
  if (list.calendars.empty()) return view;
  std::vector<FileIdentity> seen = {IdentityOfPath(mainSchedule)};
  for (const CalendarSource& calendar : list.calendars) {
    std::string path = CalendarSchedulePath(home, calendar);
    // Its last copy is shown, and the fetch that failed named beside it.
    std::string failed = calendar.kind == CalendarKind::FILE ? "" : FetchFailure(path);
    if (!failed.empty()) view.problems.push_back("calendar " + calendar.name + " not fetched: " + failed);
    FileIdentity identity = IdentityOfPath(path);
    bool again = false;
    for (const FileIdentity& earlier : seen) again = again || SameFile(earlier, identity);
    if (again) continue;
    seen.push_back(identity);
    view.schedules.push_back({calendar.name, path});
  }
  return view;
}

std::string CalendarNotRead(const ViewedSchedule& schedule) {
  return "calendar " + schedule.calendar + " left out: cannot read " + schedule.path;
}
