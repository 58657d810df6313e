// The launcher's one view of the schedule and the calendars of QX3_CALS.CFG: their records after the
// schedule's in the list's order, the cache as before without a list, the calendars that cannot
// be read left out and named once on line 25.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/main_loop.h"
#include "launcher/schedule_cache.h"
#include "launcher/schedule_panel.h"
#include "machine/headless.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "tests/launcher/temp_home.h"

namespace {

// The file's modification time a minute in the past, so that a cache of it may be kept.
void AgeFile(const std::string& path) {
  struct timespec times[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

ino_t Inode(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Two little-endian bytes, as the cache holds its numbers.
std::string Int16(int value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// A record's 94 bytes written out field by field, not through the encoder under test.
std::string RecordBytes(int kind, int day, int startHour, int startMinute, const std::string& text) {
  std::string bytes = Int16(kind) + Int16(day) + Int16(startHour) + Int16(startMinute) + Int16(-1) + Int16(-1);
  bytes += text + std::string(80 - text.size(), '\0');
  return bytes + Int16(0);
}

std::vector<std::string> Texts(const std::string& home) {
  std::vector<std::string> texts;
  ReadScheduleCache(home, [&](const ScheduleRecord& record) {
    texts.emplace_back(RecordText(record));
    return true;
  });
  return texts;
}

class CalendarViewTest : public ::testing::Test {
 protected:
  // Monday 2026-09-21, 08:00: the schedule with one entry today, the day after and a weekly one.
  void SetUp() override {
    StartHeadless();
    SetFakeTime(2026, 9, 21, 8, 0, 0);
    home.Write("QX3YOTEI.CFG", Dos("09/21@10:00,dentist\n09/23@09:00,review\n"));
    std::filesystem::create_directory(home.File("cals"));
    home.Write("work.dat", Dos("09/21@09:30,standup\n2026/09/22@14:00,planning\n"));
    home.Write("cals/family.dat", Dos("09/21,birthday\n"));
  }

  void ListThree() {
    home.Write("QX3_CALS.CFG", Dos("; beside my own\nwork,file:work.dat\nfamily,ics:https://cal.example/f.ics\n"
                                   "hol,file:/nonexistent/holidays.dat\n"));
  }

  TempHome home;
};

TEST_F(CalendarViewTest, WithoutAListTheCacheBytesAreTheScheduleRecordsAsTheyWere) {
  AgeFile(home.File("QX3YOTEI.CFG"));
  std::vector<std::string> problems = {"left from before"};
  ASSERT_EQ(BuildScheduleCache(home.path, CACHE_BUILD_ANEW, &problems), 0);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(home.Read("QX3YOTEI.TMP"), RecordBytes(1, 0, 10, 0, "dentist") + RecordBytes(1, 2, 9, 0, "review"));
  // The stamp keeps its three lines: the day and bits, the schedule, the cache.
  std::string stamp = home.Read("QX3YOTEI.STP");
  EXPECT_EQ(std::count(stamp.begin(), stamp.end(), '\n'), 3) << stamp;
}

TEST_F(CalendarViewTest, CalendarRecordsFollowTheScheduleInTheListOrderAndTheMissingOneIsNamed) {
  ListThree();
  std::vector<std::string> problems;
  ASSERT_EQ(BuildScheduleCache(home.path, CACHE_BUILD_ANEW, &problems), 0);
  std::string main = RecordBytes(1, 0, 10, 0, "dentist") + RecordBytes(1, 2, 9, 0, "review");
  std::string cache = home.Read("QX3YOTEI.TMP");
  EXPECT_EQ(cache.substr(0, main.size()), main);
  EXPECT_EQ(cache.size(), 5u * SCHEDULE_RECORD_BYTES);   // the records keep their 94 bytes
  EXPECT_EQ(Texts(home.path), (std::vector<std::string>{"dentist", "review", "standup", "planning", "birthday"}));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "calendar hol left out: cannot read /nonexistent/holidays.dat");
}

TEST_F(CalendarViewTest, ThePanelShowsTheScheduleThenEachCalendarsEntriesOfTheDay) {
  ListThree();
  ASSERT_EQ(BuildScheduleCache(home.path), 0);
  DateTime eight;
  eight.hour = 8;
  ASSERT_EQ(DrawSchedulePanel(50, 14, home.path, eight, 0), 0);
  EXPECT_EQ(ScreenText(15, 51, 59), "dentist  ");
  EXPECT_EQ(ScreenText(16, 51, 59), "standup  ");
  EXPECT_EQ(ScreenText(17, 51, 59), "birthday ");
  EXPECT_EQ(ScreenText(18, 51, 59), "         ");
}

TEST_F(CalendarViewTest, NothingOfACalendarReadOnlyInPartStaysInTheCache) {
  // A directory in the place of the calendar's file opens but cannot be read.
  std::filesystem::create_directory(home.File("broken.dat"));
  home.Write("QX3_CALS.CFG", Dos("broken,file:broken.dat\nwork,file:work.dat\n"));
  std::vector<std::string> problems;
  ASSERT_EQ(BuildScheduleCache(home.path, CACHE_BUILD_ANEW, &problems), 0);
  EXPECT_EQ(Texts(home.path), (std::vector<std::string>{"dentist", "review", "standup", "planning"}));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("calendar broken left out"), std::string::npos);
}

TEST_F(CalendarViewTest, TheScheduleItselfListedAsACalendarIsNotShownTwice) {
  home.Write("QX3_CALS.CFG", Dos("again,file:QX3YOTEI.CFG\nwork,file:./work.dat\nsame,file:work.dat\n"));
  ASSERT_EQ(BuildScheduleCache(home.path), 0);
  EXPECT_EQ(Texts(home.path), (std::vector<std::string>{"dentist", "review", "standup", "planning"}));
}

TEST_F(CalendarViewTest, CalendarsShowBesideAScheduleNotYetMade) {
  std::remove(home.File("QX3YOTEI.CFG").c_str());
  EXPECT_EQ(BuildScheduleCache(home.path), 1);   // as before without a list
  home.Write("QX3_CALS.CFG", Dos("work,file:work.dat\n"));
  ASSERT_EQ(BuildScheduleCache(home.path), 0);
  EXPECT_EQ(Texts(home.path), (std::vector<std::string>{"standup", "planning"}));
}

TEST_F(CalendarViewTest, AKeptCacheIsBuiltAnewWhenACalendarChangesOrComes) {
  ListThree();
  for (const char* file : {"QX3YOTEI.CFG", "work.dat", "cals/family.dat", "QX3_CALS.CFG"}) AgeFile(home.File(file));
  std::vector<std::string> problems;
  ASSERT_EQ(BuildScheduleCache(home.path, CACHE_KEEP_TODAYS, &problems), 0);
  ino_t built = Inode(home.File("QX3YOTEI.TMP"));
  problems.clear();
  ASSERT_EQ(BuildScheduleCache(home.path, CACHE_KEEP_TODAYS, &problems), 0);
  EXPECT_EQ(Inode(home.File("QX3YOTEI.TMP")), built) << "nothing changed, yet the cache was made again";
  EXPECT_EQ(problems.size(), 1u) << "a kept cache still names the calendar missing";
  // A refreshed copy of a subscription.
  home.Write("cals/family.dat", Dos("09/21,birthday\n09/22,school trip\n"));
  AgeFile(home.File("cals/family.dat"));
  ASSERT_EQ(BuildScheduleCache(home.path, CACHE_KEEP_TODAYS), 0);
  EXPECT_NE(Inode(home.File("QX3YOTEI.TMP")), built);
  EXPECT_EQ(Texts(home.path).back(), "school trip");
  // The missing calendar comes.
  built = Inode(home.File("QX3YOTEI.TMP"));
  home.Write("QX3_CALS.CFG", Dos("work,file:work.dat\nhol,file:hol.dat\n"));
  home.Write("hol.dat", Dos("09/23,autumn equinox\n"));
  for (const char* file : {"QX3_CALS.CFG", "hol.dat"}) AgeFile(home.File(file));
  ASSERT_EQ(BuildScheduleCache(home.path, CACHE_KEEP_TODAYS), 0);
  EXPECT_EQ(Texts(home.path), (std::vector<std::string>{"dentist", "review", "standup", "planning", "autumn equinox"}));
}

class CalendarViewLauncherTest : public CalendarViewTest {
 protected:
  void Start() {
    program = home.File("qxmenu");
    const char* argv[] = {program.c_str()};
    StartLauncher(state, 1, argv);
  }
  void PassesUntilScriptEnds() {
    try {
      while (state.running) RunLoopPass(state);
    } catch (const ScriptExhausted&) {
    }
  }

  std::string program;
  LoopState state;
};

TEST_F(CalendarViewLauncherTest, TheStartShowsAllCalendarsAndNamesTheMissingOneOnLine25UntilAKey) {
  ListThree();
  home.Write("QX3_CALS.CFG", home.Read("QX3_CALS.CFG") + Dos("bad name,file:x\n"));
  Start();
  EXPECT_NE(ScreenRow(15).find("dentist"), std::string::npos);
  EXPECT_NE(ScreenRow(16).find("standup"), std::string::npos);
  EXPECT_NE(ScreenRow(17).find("birthday"), std::string::npos);
  std::string bottom = ScreenRow(25);
  EXPECT_NE(bottom.find(SJ("(2件) ") + std::string("QX3_CALS.CFG line 5: the name must be")), std::string::npos) << bottom;
  PushKey(KC_DOWN);
  PassesUntilScriptEnds();
  EXPECT_EQ(ScreenRow(25).find("QX3_CALS.CFG"), std::string::npos);
}

TEST_F(CalendarViewLauncherTest, ACalendarLeftOutIsNamedOnceARun) {
  ListThree();
  Start();
  EXPECT_NE(ScreenRow(25).find("calendar hol left out"), std::string::npos) << ScreenRow(25);
  PushKey(KC_DOWN);
  // The next day's load finds it missing still: it is not named again.
  PushAction([] { SetFakeTime(2026, 9, 22, 0, 0, 1); });
  PushIdle(2);
  PassesUntilScriptEnds();
  EXPECT_EQ(state.today, 22);
  EXPECT_EQ(ScreenRow(25).find("calendar hol"), std::string::npos) << ScreenRow(25);
  // The work calendar's planning of yesterday's tomorrow is today's now.
  EXPECT_NE(ScreenRow(15).find("planning"), std::string::npos) << ScreenRow(15);
}

}  // namespace
