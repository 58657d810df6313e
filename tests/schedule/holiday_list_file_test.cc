// The reader of the Cabinet Office's holiday list: the published form with its stray line ends,
// and the files that are not the list.
#include "schedule/holiday_list_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "machine/sjis.h"
#include "tests/case_names.h"
#include "tests/temp_dir.h"

namespace {

// Passes the text of whole list files to ParseHolidayList, and paths on disk to
// ReadHolidayListFile, and checks the verdict and the days found. The table cases are written in
// UTF-8, turned into Shift-JIS before parsing, and their names turned back for the comparison.
// HEADER has to stand as the first line, or the file is refused. A refused file gives no days,
// even when good lines came before the bad one.
const std::string HEADER = "国民の祝日・休日月日,国民の祝日・休日名称";

struct ListCase {
  const char* what;
  std::string utf8;                  // the file, given in UTF-8 and read in Shift-JIS
  HolidayListRead read;
  std::vector<std::string> days;     // "Y/M/D name" in UTF-8
};

// GoogleTest finds this by the type's namespace and prints the case's description instead of its
// raw bytes.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.what; }

std::vector<std::string> DaysOf(const HolidayList& list) {
  std::vector<std::string> days;
  for (const ListedHoliday& day : list.days) {
    // The numbers are written without padding, so a line dated 2026/01/01 is expected as 2026/1/1.
    days.push_back(std::to_string(day.year) + "/" + std::to_string(day.month) + "/" + std::to_string(day.day) + " " +
                   SjisToUtf8(day.name));
  }
  return days;
}

class HolidayListForm : public testing::TestWithParam<ListCase> {};

TEST_P(HolidayListForm, GivesTheDaysOfAListAndRefusesAnythingElse) {
  const ListCase& c = GetParam();
  HolidayList list = ParseHolidayList(Utf8ToSjis(c.utf8));
  EXPECT_EQ(list.read, c.read);
  EXPECT_EQ(DaysOf(list), c.days);
}

// A stray line end inside a name is mended: the line （スポーツの日） has no comma and joins the name
// before it. The line abc,def has one but no date, and it refuses the whole file, including the
// good day above it. 2026/2/29 is refused because 2026 is not a leap year.
INSTANTIATE_TEST_SUITE_P(
    Files, HolidayListForm,
    testing::Values(
        ListCase{"the published form with CR LF",
                 HEADER + "\r\n2019/4/30,休日\r\n2019/5/1,休日（祝日扱い）\r\n2019/10/22,休日（祝日扱い）\r\n",
                 HolidayListRead::READ,
                 {"2019/4/30 休日", "2019/5/1 休日（祝日扱い）", "2019/10/22 休日（祝日扱い）"}},
        ListCase{"lines ending in LF, the last one without", HEADER + "\n1955/1/1,元日\n1955/1/15,成人の日",
                 HolidayListRead::READ, {"1955/1/1 元日", "1955/1/15 成人の日"}},
        ListCase{"a name broken by a stray line end, another with a stray CR",
                 HEADER + "\r\n2019/10/14,体育の日\r\n（スポーツの日）\r\n2019/11/3,文化の日\r\r\n2019/11/4,休日\r\n",
                 HolidayListRead::READ, {"2019/10/14 体育の日（スポーツの日）", "2019/11/3 文化の日", "2019/11/4 休日"}},
        ListCase{"zero padding, blank lines and the DOS end mark",
                 HEADER + "\r\n2026/01/01,元日\r\n\r\n2026/2/11,建国記念の日\r\n\x1a", HolidayListRead::READ,
                 {"2026/1/1 元日", "2026/2/11 建国記念の日"}},
        ListCase{"another header", "日付,名称\r\n2026/1/1,元日\r\n", HolidayListRead::NOT_OF_FORM, {}},
        ListCase{"no header", "2026/1/1,元日\r\n", HolidayListRead::NOT_OF_FORM, {}},
        ListCase{"the header alone", HEADER + "\r\n", HolidayListRead::NOT_OF_FORM, {}},
        ListCase{"an empty file", "", HolidayListRead::NOT_OF_FORM, {}},
        ListCase{"a date with dashes", HEADER + "\r\n2026-1-1,元日\r\n", HolidayListRead::NOT_OF_FORM, {}},
        ListCase{"a day the month does not have", HEADER + "\r\n2026/2/29,元日\r\n", HolidayListRead::NOT_OF_FORM, {}},
        ListCase{"a two-digit year", HEADER + "\r\n26/1/1,元日\r\n", HolidayListRead::NOT_OF_FORM, {}},
        ListCase{"a line of other fields", HEADER + "\r\n2026/1/1,元日\r\nabc,def\r\n", HolidayListRead::NOT_OF_FORM, {}},
        ListCase{"a date without a name", HEADER + "\r\n2026/1/1,\r\n", HolidayListRead::NOT_OF_FORM, {}}),
    CaseName());

TEST(HolidayListForm, AFileInUtf8IsNotTheList) {
  // HEADER goes in unconverted here, so its bytes differ from the Shift-JIS header although the
  // text is the same.
  EXPECT_EQ(ParseHolidayList(HEADER + "\r\n2026/1/1,元日\r\n").read, HolidayListRead::NOT_OF_FORM);
}

TEST(HolidayListForm, ANameOfBytesThatAreNoShiftJisIsNotTheList) {
  // 0x81 opens a two-byte Shift-JIS character, and the CR after it cannot be the second byte. It
  // is added after the conversion because Utf8ToSjis expects UTF-8 input.
  EXPECT_EQ(ParseHolidayList(Utf8ToSjis(HEADER) + "\r\n2026/1/1,\x81\r\n").read, HolidayListRead::NOT_OF_FORM);
}

TEST(HolidayListFile, AbsentUnreadableAndReadAreToldApart) {
  TempDir dir;
  std::string path = dir.path + "syukujitsu.csv";
  EXPECT_EQ(ReadHolidayListFile(path).read, HolidayListRead::ABSENT);
  // A directory at the path exists but has no bytes to read as a file, which gives NOT_READABLE
  // even when the test runs as root.
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  EXPECT_EQ(ReadHolidayListFile(path).read, HolidayListRead::NOT_READABLE);
  // The directory has to go before a file can be written under the same name.
  ASSERT_EQ(rmdir(path.c_str()), 0);
  WriteBytes(path, Utf8ToSjis(HEADER + "\r\n2026/1/1,元日\r\n"));
  HolidayList list = ReadHolidayListFile(path);
  EXPECT_EQ(list.read, HolidayListRead::READ);
  EXPECT_EQ(DaysOf(list), std::vector<std::string>{"2026/1/1 元日"});
}

}  // namespace
