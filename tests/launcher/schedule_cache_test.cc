// QX3YOTEI.TMP: the records built from QX3YOTEI.CFG for the 19 days from today, byte for byte.
#include "tests/file_length.h"
#include "launcher/schedule_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "machine/headless.h"
#include "machine/sjis.h"
#include "tests/launcher/temp_home.h"
#include "tests/other_process.h"

namespace {

// One record as the file holds it: little-endian 16-bit numbers around an 80-byte text field.
std::string Record(int kind, int day, int startHour, int startMinute, int endHour, int endMinute,
                   std::string text, int importance = 0) {
  // Fixed length of 94 bytes: six numbers of two bytes, 80 of text and two for the importance.
  // Kind is 0 for a weekday line, 1 for a month and day, 2 for a full date; day counts from today,
  // which is 0.
  std::string bytes;
  // Masking the shifted value keeps the sign bits, so -1, the mark of a time not given, becomes FF
  // FF; 23 becomes 17 00.
  for (int value : {kind, day, startHour, startMinute, endHour, endMinute}) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
  }
  // This pads a short text with NULs but would also cut a long one silently, so an expected text
  // has to be given already cut to the 79 bytes the cache keeps.
  text.resize(80, '\0');
  bytes += text;
  bytes += static_cast<char>(importance & 0xFF);
  bytes += static_cast<char>((importance >> 8) & 0xFF);
  return bytes;
}

class ScheduleCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadless(); }

  // The cache built on the given day from a schedule of `lines` (written with DOS line ends).
  std::string BuildOn(int year, int month, int day, const std::string& lines) {
    // Each call writes the schedule anew in the same home, so one test can build several times,
    // and a cache left by the call before has to be replaced.
    home.Write("QX3YOTEI.CFG", Dos(lines));
    // The day numbers in the records are counted from this date, and the last one that can appear
    // is 18.
    SetFakeTime(year, month, day, 8, 0, 0);
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value.
    EXPECT_EQ(BuildScheduleCache(home.path), 0);
    EXPECT_FALSE(home.Exists("QX3YOTEI.NEW"));
    return home.Read("QX3YOTEI.TMP");
  }

  TempHome home;
};

TEST_F(ScheduleCacheTest, RecordLayoutIsLittleEndianAroundTheTextField) {
  std::string cache = BuildOn(2026, 9, 21, "#1997/12/31@23:00-01:02,x\n");
  EXPECT_EQ(cache, "");
  cache = BuildOn(2026, 9, 21, "#2026/09/22@23:00-01:02,ab\n");
  // Written out by hand, so that the layout is checked without the help of Record. The length 14
  // is given because the bytes hold NULs: twelve for the numbers and two for the text. The literal
  // is split before "ab" because a and b are hex digits and would be taken into the escape. An end
  // before the start, 01:02 after 23:00, is stored as it stands.
  std::string expected("\x02\x00\x01\x00\x17\x00\x00\x00\x01\x00\x02\x00" "ab", 14);
  // 78 NULs fill the text field up to 80, and the leading # of the line gives the importance 1.
  expected += std::string(78, '\0') + std::string("\x01\x00", 2);
  EXPECT_EQ(cache, expected);
}

TEST_F(ScheduleCacheTest, WeekdayEntriesFallOnEveryMatchingDayOfTheNineteen) {
  // 2026-09-21 is a Monday, 2026-09-19 a Saturday.
  EXPECT_EQ(BuildOn(2026, 9, 21, "mon,x\n"),
            Record(0, 0, -1, -1, -1, -1, "x") + Record(0, 7, -1, -1, -1, -1, "x") + Record(0, 14, -1, -1, -1, -1, "x"));
  // From Saturday the 19th the first Friday is the 25th, day 6, then day 13; day 20 would lie past
  // the last day, 18.
  EXPECT_EQ(BuildOn(2026, 9, 19, "fri,x\n"), Record(0, 6, -1, -1, -1, -1, "x") + Record(0, 13, -1, -1, -1, -1, "x"));
  // The # sets the importance and does not become part of the text.
  EXPECT_EQ(BuildOn(2026, 9, 19, "#sun,x\n"),
            Record(0, 1, -1, -1, -1, -1, "x", 1) + Record(0, 8, -1, -1, -1, -1, "x", 1) +
                Record(0, 15, -1, -1, -1, -1, "x", 1));
  // Names of weekdays count in capitals too.
  EXPECT_EQ(BuildOn(2026, 9, 19, std::string("FRI@18:00-20:00,") + SJ("練習") + "\n"),
            Record(0, 6, 18, 0, 20, 0, SJ("練習")) + Record(0, 13, 18, 0, 20, 0, SJ("練習")));
}

TEST_F(ScheduleCacheTest, MonthDayEntriesAcrossMonthAndYearEnds) {
  EXPECT_EQ(BuildOn(1998, 1, 25, "**/31,x\n"), Record(1, 6, -1, -1, -1, -1, "x"));
  EXPECT_EQ(BuildOn(1998, 2, 25, "**/31,x\n"), "");   // the 19 days end on 15 March
  // Day 11 is 31 December, so 5 January is day 11 + 5 = 16: ** matches in the next month and
  // across the year's end.
  EXPECT_EQ(BuildOn(2026, 12, 20, "**/05@10:00,x\n"), Record(1, 16, 10, 0, -1, -1, "x"));
  EXPECT_EQ(BuildOn(1997, 12, 20, "12/31,x\n"), Record(1, 11, -1, -1, -1, -1, "x"));
  EXPECT_EQ(BuildOn(1998, 1, 20, "12/31,x\n"), "");
  // 2000 is a leap year, so 29 February exists and is day 9 from the 20th.
  EXPECT_EQ(BuildOn(2000, 2, 20, "02/29@09:00-10:00,x\n"), Record(1, 9, 9, 0, 10, 0, "x"));
}

TEST_F(ScheduleCacheTest, FullDatesAtAYearEnd) {
  EXPECT_EQ(BuildOn(1997, 12, 25, "1997/12/31@23:00,x\n"), Record(2, 6, 23, 0, -1, -1, "x"));
  EXPECT_EQ(BuildOn(1998, 1, 1, "1997/12/31@23:00,x\n"), "");
  // 31 December is day 0, which makes 18 January day 18, the last one taken; the 19th in the next
  // check is one too far.
  EXPECT_EQ(BuildOn(2026, 12, 31, "2027/01/18,x\n"), Record(2, 18, -1, -1, -1, -1, "x"));
  EXPECT_EQ(BuildOn(2026, 12, 31, "2027/01/19,x\n"), "");
  EXPECT_EQ(BuildOn(2026, 12, 31, "2027/**/01,x\n"), "");   // a full date with ** falls on no day
}

// The cache is not sorted by day: the records keep the order of the lines, and a line that falls
// on several days puts its records together. Only the first comma divides a line, so "c,d" is one
// text.
TEST_F(ScheduleCacheTest, RecordsFollowTheLinesAndTheirDays) {
  EXPECT_EQ(BuildOn(2026, 9, 21, "2026/09/22,b\nmon,a\n09/21,c,d\n"),
            Record(2, 1, -1, -1, -1, -1, "b") + Record(0, 0, -1, -1, -1, -1, "a") + Record(0, 7, -1, -1, -1, -1, "a") +
                Record(0, 14, -1, -1, -1, -1, "a") + Record(1, 0, -1, -1, -1, -1, "c,d"));
}

TEST_F(ScheduleCacheTest, TheEndOfFileMarkOfADosScheduleEndsItsTextWhereverItStands) {
  // The text before the mark still counts, so b gets its record, while c and the whole third line
  // are dropped. The literal is split because \x1Ac would be read as one escape.
  home.Write("QX3YOTEI.CFG", "09/21,d\r\n2026/09/22,b\x1A" "c\r\n09/21,e\x1A");
  SetFakeTime(2026, 9, 21, 8, 0, 0);
  ASSERT_EQ(BuildScheduleCache(home.path), 0);
  EXPECT_EQ(home.Read("QX3YOTEI.TMP"), Record(1, 0, -1, -1, -1, -1, "d") + Record(2, 1, -1, -1, -1, -1, "b"));
}

TEST_F(ScheduleCacheTest, LinesOfNoFormAndUnreadableDatesGiveNoRecord) {
  const char* lines =
      "sun\n"             // no comma: the date part keeps its line end
      "abc,x\n"           // a weekday of no name
      "9:05,x\n"          // four bytes
      "12/xx,x\n"         // a day without digits
      "abcd/12/31,x\n"    // a year without digits
      ",mon\n"
      "\n"
      "1997/03/05@10:00-11:30xx,x\n";
  // BuildOn also expects a return of 0 here: lines that can't be used are passed over, and a
  // schedule made up of them still builds, into an empty cache.
  EXPECT_EQ(BuildOn(2026, 9, 21, lines), "");
}

// An unreadable time keeps its entry and gives 0 and 0, unlike a time that is not there, which
// gives -1. So "xx:00" has a start of 0:00 and an end of -1, and "10:00-xx:00" an end of 0:00.
TEST_F(ScheduleCacheTest, TimesThatCannotBeReadStayZero) {
  EXPECT_EQ(BuildOn(2026, 9, 21, "mon@xx:00,x\n09/21@10:00-xx:00,y\n"),
            Record(0, 0, 0, 0, -1, -1, "x") + Record(0, 7, 0, 0, -1, -1, "x") + Record(0, 14, 0, 0, -1, -1, "x") +
                Record(1, 0, 10, 0, 0, 0, "y"));
}

// 79 bytes leave room for a closing NUL in the field of 80. In the second text the 79th byte would
// be the first half of a two-byte character, so the cut falls back to 78.
TEST_F(ScheduleCacheTest, TextsAreCutAt79BytesWithoutSplittingACharacter) {
  std::string ascii(90, 'a');
  std::string kanji = std::string(78, 'b') + SJ("漢字");   // byte 78 is the first of a character
  EXPECT_EQ(BuildOn(2026, 9, 21, "09/21," + ascii + "\n09/21," + kanji + "\n"),
            Record(1, 0, -1, -1, -1, -1, std::string(79, 'a')) + Record(1, 0, -1, -1, -1, -1, std::string(78, 'b')));
}

TEST_F(ScheduleCacheTest, LongLinesAreReadWhole) {
  // Past byte 127 the text looks like a weekday line; it is still the text of the line.
  std::string line = "09/21," + std::string(121, 'z') + "mon,x";
  EXPECT_EQ(BuildOn(2026, 9, 21, line + "\n"), Record(1, 0, -1, -1, -1, -1, std::string(79, 'z')));
  // The last line has no line end and must still give its record; the short line between the two
  // long ones shows that reading finds the next line's start again.
  EXPECT_EQ(BuildOn(2026, 9, 21, line + "\nmon,y\n" + line),
            Record(1, 0, -1, -1, -1, -1, std::string(79, 'z')) + Record(0, 0, -1, -1, -1, -1, "y") +
                Record(0, 7, -1, -1, -1, -1, "y") + Record(0, 14, -1, -1, -1, -1, "y") +
                Record(1, 0, -1, -1, -1, -1, std::string(79, 'z')));
  // A line of exactly one piece: its line end adds no line of its own.
  EXPECT_EQ(BuildOn(2026, 9, 21, "09/21," + std::string(121, 'z') + "\nmon,x\n"),
            Record(1, 0, -1, -1, -1, -1, std::string(79, 'z')) + Record(0, 0, -1, -1, -1, -1, "x") +
                Record(0, 7, -1, -1, -1, -1, "x") + Record(0, 14, -1, -1, -1, -1, "x"));
}

TEST_F(ScheduleCacheTest, JunkBytesAndNulNeverBreakTheBuild) {
  // The length is given because the string holds NULs and would otherwise end at the first. Only
  // the line starting with mon gives records, and its text stops at the NUL, so the x after it is
  // lost and the lone first byte of a character is kept.
  std::string junk("mon,\x81\0x\n\xFF\xFE,\x82\n\0\0\0,sun\n#", 22);
  std::string cache = BuildOn(2026, 9, 21, junk);
  EXPECT_EQ(cache, Record(0, 0, -1, -1, -1, -1, "\x81") + Record(0, 7, -1, -1, -1, -1, "\x81") +
                       Record(0, 14, -1, -1, -1, -1, "\x81"));
}

TEST_F(ScheduleCacheTest, AScheduleThatHasGoneTakesTheStaleCacheWithIt) {
  // Builds a cache first, so that there is something stale to be removed.
  BuildOn(2026, 9, 21, "mon,yesterday's today\n");
  ASSERT_TRUE(home.Exists("QX3YOTEI.TMP"));
  std::filesystem::remove(home.File("QX3YOTEI.CFG"));
  EXPECT_EQ(BuildScheduleCache(home.path), 1);
  EXPECT_FALSE(home.Exists("QX3YOTEI.TMP"));
  EXPECT_FALSE(home.Exists("QX3YOTEI.NEW"));
}

TEST_F(ScheduleCacheTest, ACacheThatCannotBeWrittenLeavesNoCache) {
  home.Write("QX3YOTEI.CFG", Dos("mon,x\n"));
  home.Write("QX3YOTEI.TMP", "previous");
  // A directory under the name of the new file makes it impossible to open that file for writing.
  // The previous cache has to go all the same, since its day numbers count from the day it was
  // built.
  std::filesystem::create_directory(home.File("QX3YOTEI.NEW"));
  EXPECT_EQ(BuildScheduleCache(home.path), 1);
  EXPECT_FALSE(home.Exists("QX3YOTEI.TMP"));

  std::filesystem::remove(home.File("QX3YOTEI.NEW"));
  // Now the new file can be written, but a directory that isn't empty stands where the cache
  // belongs and a file can't replace it. The build must then clear away its own QX3YOTEI.NEW.
  std::filesystem::create_directories(home.File("QX3YOTEI.TMP/in the way"));
  EXPECT_EQ(BuildScheduleCache(home.path), 1);
  EXPECT_FALSE(home.Exists("QX3YOTEI.NEW"));
}

TEST(FileLength, BytesOfTheFileOrMinusOne) {
  TempHome home;
  // -1 keeps a missing file apart from an empty one, whose length is 0.
  EXPECT_EQ(FileLength(home.File("none")), -1);
  home.Write("empty", "");
  EXPECT_EQ(FileLength(home.File("empty")), 0);
  home.Write("two", std::string(189, 'r'));
  EXPECT_EQ(FileLength(home.File("two")), 189);
}

TEST_F(ScheduleCacheTest, WhileTheEditorRewritesTheScheduleNothingIsCached) {
  ASSERT_NE(BuildOn(2026, 9, 21, "2026/09/22,dentist\n"), "");
  home.Write("QX3YOTEI.CFG", Dos("2026/09/23,half written by the editor\n"));
  {
    // Neither the file the editor is changing nor a cache of days that may have gone by.
    LockHolder editor(home.File("QX3YOTEI.CFG"), LOCK_EXCLUSIVE);
    // Without the lock really held by the other side, the checks below would prove nothing.
    ASSERT_TRUE(editor.taken);
    // The lock is let go only at the end of this block, so a build that waited for it without
    // limit would hang here. The block must also end before the shared lock is asked for, which an
    // exclusive one would shut out.
    EXPECT_EQ(BuildScheduleCache(home.path), 1);
    EXPECT_FALSE(home.Exists("QX3YOTEI.TMP"));
  }
  // Another reader holds the lock beside this one: the cache is built.
  LockHolder reader(home.File("QX3YOTEI.CFG"), LOCK_SHARED);
  ASSERT_TRUE(reader.taken);
  EXPECT_EQ(BuildScheduleCache(home.path), 0);
  EXPECT_NE(home.Read("QX3YOTEI.TMP").find("half written"), std::string::npos);
}

TEST_F(ScheduleCacheTest, AHomeWhereNoLockFileCanBeMadeIsReadWithoutOne) {
  home.Write("QX3YOTEI.CFG", Dos("2026/09/22,dentist\n"));
  std::filesystem::create_directory(home.File("elsewhere"));
  // The link points to a file that does not exist, in a directory that does. Opening it for
  // creation in the ordinary way would make elsewhere/lock, and the last check sees that the build
  // does not reach through the link.
  std::filesystem::create_symlink(home.File("elsewhere/lock"), home.File("yotei.lck"));
  SetFakeTime(2026, 9, 21, 8, 0, 0);
  EXPECT_EQ(BuildScheduleCache(home.path), 0);
  EXPECT_NE(home.Read("QX3YOTEI.TMP").find("dentist"), std::string::npos);
  EXPECT_FALSE(home.Exists("elsewhere/lock"));
}

}  // namespace
