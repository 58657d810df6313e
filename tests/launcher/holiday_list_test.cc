// The launcher's calendar with the holiday list of its home: the list's days in its years, and a
// list that cannot be taken named once on the bottom row while the law decides.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "launcher/main_loop.h"
#include "machine/headless.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "schedule/day_table.h"
#include "tests/case_names.h"
#include "tests/launcher/temp_home.h"

namespace {

// A list of 2030 as a later law might make it: a new day on Monday 3 June, and 1 January.
const std::string LIST_OF_2030 = "国民の祝日・休日月日,国民の祝日・休日名称\r\n2030/1/1,元日\r\n2030/6/3,新しい祝日\r\n";

// The attribute of the digits of `day` in the calendar of its month at the launcher's place.
uint16_t DayAttribute(int year, int month, int day) {
  int cell = WeekdayOf(year, month, 1) + day - 1;
  return CellAt(50 + 2 + 4 * (cell % 7) + 1, 4 + 3 + cell / 7).attr;
}

struct ListCase {
  const char* what;
  bool directory;          // syukujitsu.csv is a directory, not a file
  std::string utf8;        // else the file's text, written in Shift-JIS
  bool listDecides;        // the 3rd of June 2030 is red
  const char* told;        // the words on the bottom row, UTF-8; empty for none
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.what; }

class LauncherHolidayList : public testing::TestWithParam<ListCase> {
 protected:
  void Start() {
    const ListCase& c = GetParam();
    if (c.directory) {
      std::filesystem::create_directory(home.File("syukujitsu.csv"));
    } else if (!c.utf8.empty()) {
      home.Write("syukujitsu.csv", Utf8ToSjis(c.utf8));
    }
    StartHeadless();
    SetFakeTime(2030, 6, 10, 12, 0, 0);
    std::string program = home.File("qxmenu");
    const char* argv[] = {program.c_str()};
    StartLauncher(state, 1, argv);
  }
  TempHome home;
  LoopState state;
};

TEST_P(LauncherHolidayList, TheListDecidesItsYearsOrIsNamedOnceOnTheBottomRow) {
  const ListCase& c = GetParam();
  Start();
  EXPECT_EQ(DayAttribute(2030, 6, 3), c.listDecides ? 4 : 15);
  std::string bottom = ScreenRowUtf8(25);
  if (*c.told == '\0') {
    EXPECT_EQ(bottom, std::string(80, ' '));
    return;
  }
  EXPECT_NE(bottom.find(std::string("syukujitsu.csv ") + c.told + "（祝日は法律どおり）"), std::string::npos) << bottom;
  // Any key takes the words away, and the change of day does not bring them back.
  PushKey(KC_UP);
  PushIdle(12 * 3600);
  try {
    for (int pass = 0; pass < 5; pass++) RunLoopPass(state);
  } catch (const ScriptExhausted&) {
  }
  EXPECT_EQ(ScreenRowUtf8(25), std::string(80, ' '));
}

INSTANTIATE_TEST_SUITE_P(
    Homes, LauncherHolidayList,
    testing::Values(ListCase{"a list of the year", false, LIST_OF_2030, true, ""},
                    ListCase{"no list, the law", false, "", false, ""},
                    ListCase{"a list that cannot be read", true, "", false, "を読めません"},
                    ListCase{"a file of another form", false, "date,name\r\n2030/6/3,x\r\n", false,
                             "は祝日の一覧ではありません"}),
    CaseName());

}  // namespace
