// The list of calendars: which lines are taken as what, which are named as problems, and where
// each calendar's entries are read from.
#include "schedule_file/calendar_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../case_names.h"
#include "../temp_dir.h"

namespace {

// Writes a QX3_CALS.CFG into a temporary home, lets ReadCalendarList read it, and checks which
// lines become calendars and which become problems. A single-line case must give exactly one of
// the two. The tests after it cover what one line cannot show: file order, line counting, repeated
// names, and a list that is absent or cannot be read. CalendarSchedulePath is checked apart from
// that, with calendars built by hand, for the path each calendar's entries are read from.
struct LineCase {
  const char* what;
  const char* line;          // one line of the file, without its CR LF
  bool taken;
  CalendarKind kind;         // when taken
  const char* source;        // when taken
  const char* problem;       // when not: a part of the problem's words
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.what; }

class CalendarLine : public testing::TestWithParam<LineCase> {};

TEST_P(CalendarLine, IsTakenOrNamedAsAProblem) {
  const LineCase& c = GetParam();
  TempDir home;
  // The CR LF is added here, so a source that compares equal below also shows that the line end
  // was cut off.
  home.Write("QX3_CALS.CFG", std::string(c.line) + "\r\n");
  CalendarList list = ReadCalendarList(home.path);
  if (c.taken) {
    // ASSERT stops the case here, because the lines below index the first calendar and an empty
    // list has none.
    ASSERT_EQ(list.calendars.size(), 1u);
    // The message after << is evaluated only when the check fails, so problems[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(list.problems.empty()) << list.problems[0];
    EXPECT_EQ(list.calendars[0].kind, c.kind);
    EXPECT_EQ(list.calendars[0].source, c.source);
  } else {
    EXPECT_TRUE(list.calendars.empty());
    ASSERT_EQ(list.problems.size(), 1u);
    // The place in the file is checked apart from the reason, so a case needs to give only a
    // telling part of the wording.
    EXPECT_NE(list.problems[0].find("QX3_CALS.CFG line 1: "), std::string::npos) << list.problems[0];
    EXPECT_NE(list.problems[0].find(c.problem), std::string::npos) << list.problems[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalendarLine,
    testing::Values(
        LineCase{"a file relative to the home", "mine,file:other.dat", true, CalendarKind::FILE, "other.dat", ""},
        LineCase{"a file with a Shift-JIS name, as written", "fam,file:/home/a/\x89\xc6\x91\xb0.dat", true,
                 CalendarKind::FILE, "/home/a/\x89\xc6\x91\xb0.dat", ""},
        LineCase{"an ics file", "hol,ics:holidays.ics", true, CalendarKind::ICS, "holidays.ics", ""},
        LineCase{"an ics address over https", "family,ics:https://cal.example/f.ics?k=1,2", true,
                 CalendarKind::ICS, "https://cal.example/f.ics?k=1,2", ""},
        LineCase{"an ics address over http to this machine", "x1,ics:http://127.0.0.1:8080/a.ics", true,
                 CalendarKind::ICS, "http://127.0.0.1:8080/a.ics", ""},
        LineCase{"a caldav collection", "work,caldav:https://dav.example/alice/work/", true, CalendarKind::CALDAV,
                 "https://dav.example/alice/work/", ""},
        LineCase{"a caldav collection over http to localhost with a port", "WORK8,caldav:http://localhost:5232/a/",
                 true, CalendarKind::CALDAV, "http://localhost:5232/a/", ""},
        LineCase{"a caldav collection over http to ipv6 loopback", "w,caldav:http://[::1]:5232/a/", true,
                 CalendarKind::CALDAV, "http://[::1]:5232/a/", ""},
        LineCase{"eight letters is the longest name", "abcdefgh,file:a", true, CalendarKind::FILE, "a", ""},
        LineCase{"nine letters is too long", "abcdefghi,file:a", false, CalendarKind::FILE, "", "1-8 letters"},
        LineCase{"an empty name", ",file:a", false, CalendarKind::FILE, "", "1-8 letters"},
        LineCase{"a name with a dot", "a.b,file:a", false, CalendarKind::FILE, "", "1-8 letters"},
        LineCase{"a name in Shift-JIS", "\x89\xc6,file:a", false, CalendarKind::FILE, "", "1-8 letters"},
        LineCase{"no comma", "work", false, CalendarKind::FILE, "", "NAME,SOURCE"},
        LineCase{"an unknown kind", "w,webcal://cal.example/a.ics", false, CalendarKind::FILE, "",
                 "file:, ics: or caldav:"},
        LineCase{"an empty source", "w,file:", false, CalendarKind::FILE, "", "no source"},
        LineCase{"an ics address over http elsewhere", "w,ics:http://cal.example/a.ics", false, CalendarKind::ICS,
                 "", "http:// only to this machine"},
        LineCase{"http to a name that only begins like loopback", "w,ics:http://127.0.0.1.example/a.ics", false,
                 CalendarKind::ICS, "", "http:// only to this machine"},
        LineCase{"a user before a loopback-looking host does not hide the host",
                 "w,caldav:http://127.0.0.1@dav.example/a/", false, CalendarKind::CALDAV, "",
                 "http:// only to this machine"},
        LineCase{"an ics address of another scheme", "w,ics:ftp://cal.example/a.ics", false, CalendarKind::ICS, "",
                 "not an http"},
        LineCase{"a caldav source that is a path", "w,caldav:/var/cal", false, CalendarKind::CALDAV, "",
                 "not an http"},
        LineCase{"a caldav address over http elsewhere", "w,caldav:http://192.168.1.2/cal/", false,
                 CalendarKind::CALDAV, "", "http:// only to this machine"}),
    CaseName());

TEST(CalendarList, KeepsTheFileOrderSkipsBlankAndCommentLinesAndNamesEachBadLine) {
  TempDir home;
  home.Write("QX3_CALS.CFG",
             "; calendars beside my own\r\n"
             "work,caldav:https://dav.example/w/\r\n"
             "\r\n"
             "  \r\n"
             "bad name,file:x\r\n"
             "family,ics:https://cal.example/f.ics\r\n"
             "WORK,file:again.dat\r\n"
             "hol,file:hol.dat\x1a");
  CalendarList list = ReadCalendarList(home.path);
  // A bad line does not end the reading: family and hol are still taken after the line with the
  // bad name.
  ASSERT_EQ(list.calendars.size(), 3u);
  EXPECT_EQ(list.calendars[0].name, "work");
  EXPECT_EQ(list.calendars[1].name, "family");
  EXPECT_EQ(list.calendars[2].name, "hol");
  EXPECT_EQ(list.calendars[2].source, "hol.dat");   // neither the line end nor the end mark
  ASSERT_EQ(list.problems.size(), 2u);
  EXPECT_EQ(list.problems[0], "QX3_CALS.CFG line 5: the name must be 1-8 letters or digits");
  EXPECT_EQ(list.problems[1], "QX3_CALS.CFG line 7: a second calendar named work");
}

TEST(CalendarList, NoFileIsNoCalendarsAndNoProblem) {
  TempDir home;
  CalendarList list = ReadCalendarList(home.path);
  // A home without the file is an ordinary state, unlike a file that exists but cannot be read,
  // which the next tests expect to be reported.
  EXPECT_TRUE(list.calendars.empty());
  EXPECT_TRUE(list.problems.empty());
}

TEST(CalendarList, AFileThatCannotBeReadIsNamed) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its mode";
  TempDir home;
  home.Write("QX3_CALS.CFG", "work,file:w.dat\r\n");
  // The mode is taken away only after the contents are written. The line in the file is a good
  // one, so an empty calendar list shows that nothing was read.
  chmod(home.File("QX3_CALS.CFG").c_str(), 0);
  CalendarList list = ReadCalendarList(home.path);
  EXPECT_TRUE(list.calendars.empty());
  ASSERT_EQ(list.problems.size(), 1u);
  EXPECT_EQ(list.problems[0], "QX3_CALS.CFG cannot be read");
}

TEST(CalendarList, ADirectoryInItsPlaceIsNamed) {
  TempDir home;
  // On POSIX systems a directory may open for reading and fail only at the read itself, so looking
  // at the open alone could miss this case. It holds for root as well and needs no skip.
  mkdir(home.File("QX3_CALS.CFG").c_str(), 0755);
  CalendarList list = ReadCalendarList(home.path);
  EXPECT_TRUE(list.calendars.empty());
  ASSERT_EQ(list.problems.size(), 1u);
  EXPECT_EQ(list.problems[0], "QX3_CALS.CFG cannot be read");
}

struct PathCase {
  const char* what;
  // The braces in the cases fill name, kind and source in that order.
  CalendarSource calendar;
  const char* path;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.what; }

class CalendarPath : public testing::TestWithParam<PathCase> {};

TEST_P(CalendarPath, IsWhereTheEntriesAreRead) {
  EXPECT_EQ(CalendarSchedulePath("/h/qx/", GetParam().calendar), GetParam().path);
}

// Only a FILE calendar is read from its source. For ICS and CALDAV the source is where the
// calendar comes from, and its entries are read from cals/NAME.dat in the home: fam with source
// f.ics gives cals/fam.dat. Since the list accepts only short names of letters and digits and no
// name twice, two such calendars from one list do not share a file.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalendarPath,
    testing::Values(PathCase{"a relative file from the home", {"a", CalendarKind::FILE, "sub/a.dat"}, "/h/qx/sub/a.dat"},
                    PathCase{"an absolute file as it is", {"a", CalendarKind::FILE, "/srv/a.dat"}, "/srv/a.dat"},
                    PathCase{"an ics file by its name, not its path", {"fam", CalendarKind::ICS, "f.ics"},
                             "/h/qx/cals/fam.dat"},
                    PathCase{"a caldav collection by its name",
                             {"work", CalendarKind::CALDAV, "https://dav.example/w/"}, "/h/qx/cals/work.dat"}),
    CaseName());

TEST(CalendarPath, AHomeWithoutItsSlashIsStillTheDirectory) {
  // The missing slash has to be put in for both kinds of path. Plain joining would turn the second
  // one into /h/qxw.dat, a file beside the home instead of in it.
  EXPECT_EQ(CalendarSchedulePath("/h/qx", {"w", CalendarKind::CALDAV, "https://d/"}), "/h/qx/cals/w.dat");
  EXPECT_EQ(CalendarSchedulePath("/h/qx", {"w", CalendarKind::FILE, "w.dat"}), "/h/qx/w.dat");
}

}  // namespace
