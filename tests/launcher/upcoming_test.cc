// The coming schedule: 19 rows of dated entries day by day from today, "なし" for a day without any.
#include "launcher/upcoming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/schedule_cache.h"
#include "machine/headless.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "tests/launcher/temp_home.h"

namespace {

// The tests write schedule lines into a temporary home, set the clock, build the cache and open
// the list, then compare what stands on the headless text screen. Schedule has to run first,
// because ShowUpcoming returns 1 when there is no cache. To look at the open list, a test calls
// ShowWaiting, which leaves ShowUpcoming by exception once the scripted keys run out, with the
// screen still drawn. A test that needs a normal return pushes a key beforehand.
constexpr int X = 4;
constexpr int Y = 4;

class UpcomingTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadless(); }

  // The cache of `lines` built on the given day; the clock stays on that day.
  void Schedule(int year, int month, int day, const std::string& lines) {
    home.Write("QX3YOTEI.CFG", Dos(lines));
    SetFakeTime(year, month, day, 9, 0, 0);
    ASSERT_EQ(BuildScheduleCache(home.path), 0);
  }

  // The list as it stands while it waits for a key.
  void ShowWaiting() { EXPECT_THROW(ShowUpcoming(X, Y, home.path), ScriptExhausted); }

  // List row `line` (0-18): the date columns and the text columns, blanks at the end dropped.
  static std::string Trimmed(std::string text) { return text.erase(text.find_last_not_of(' ') + 1); }
  std::string DateAt(int line) { return ScreenText(Y + 1 + line, X + 1, X + 5); }
  // Columns 11 to 48, 38 bytes. On an all-blank row find_last_not_of gives npos, npos + 1 wraps to
  // 0, and the result is empty.
  std::string TextAt(int line) { return Trimmed(ScreenText(Y + 1 + line, X + 7, X + 44)); }

  // GoogleTest makes a new fixture object for each test, so no test sees another's cache.
  TempHome home;
};

// The 18 days from 12/25 to 1/11 and the second row for 12/25 make 19. The weekly entry is left
// out even on 12/28, a Monday, while the any-month entry appears on 1/05.
TEST_F(UpcomingTest, FromTheTwentyFifthOfDecemberIntoJanuary) {
  Schedule(2026, 12, 25,
           "12/25,christmas\n"
           "mon,every monday\n"
           "2026/12/25@18:00-21:00,party\n"
           "01/01,new year\n"
           "**/05@10:00,the fifth\n");
  ShowWaiting();
  EXPECT_EQ(ScreenText(Y, X + 3, X + 14), SJ(" 今後の予定 "));
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"12/25", "christmas"}, {"     ", "party"},     {"12/26", "なし"}, {"12/27", "なし"}, {"12/28", "なし"},
      {"12/29", "なし"},      {"12/30", "なし"},      {"12/31", "なし"}, {" 1/01", "new year"}, {" 1/02", "なし"},
      {" 1/03", "なし"},      {" 1/04", "なし"},      {" 1/05", "the fifth"}, {" 1/06", "なし"}, {" 1/07", "なし"},
      {" 1/08", "なし"},      {" 1/09", "なし"},      {" 1/10", "なし"}, {" 1/11", "なし"}};
  for (int line = 0; line < 19; line++) {
    EXPECT_EQ(DateAt(line), rows[line].first) << line;
    EXPECT_EQ(TextAt(line), SJ(rows[line].second)) << line;
  }
  EXPECT_EQ(CellAt(X, Y).attr, 2);   // the frame is green while the list is open
}

// 2026/9/21 is itself a Monday, so the weekly entry would show in row 0 if it counted. One row a
// day puts 10/09, 18 days later, in the last row.
TEST_F(UpcomingTest, WithoutDatedEntriesEveryDayShowsNone) {
  Schedule(2026, 9, 21, "mon,weekly\nsun@10:00,weekly too\n");
  ShowWaiting();
  for (int line = 0; line < 19; line++) {
    EXPECT_EQ(TextAt(line), SJ("なし")) << line;
  }
  EXPECT_EQ(DateAt(0), " 9/21");
  EXPECT_EQ(DateAt(18), "10/09");
}

TEST_F(UpcomingTest, ThreeEntriesTodayShowTheDateOnce) {
  Schedule(2026, 9, 21, "09/21,one\n2026/09/21,two\n#09/21@10:00,three\n09/22,tomorrow\n");
  ShowWaiting();
  EXPECT_EQ(DateAt(0), " 9/21");
  EXPECT_EQ(DateAt(1), "     ");
  EXPECT_EQ(DateAt(2), "     ");
  EXPECT_EQ(TextAt(2), "three");
  EXPECT_EQ(DateAt(3), " 9/22");
  EXPECT_EQ(TextAt(3), "tomorrow");
}

// Today's 17 entries fill rows 0 to 16, the empty 9/22 takes row 17 and "first" takes row 18,
// which leaves "second" without a row.
TEST_F(UpcomingTest, EntriesBeyondTheNineteenthRowAreNotShown) {
  std::string lines;
  for (int n = 1; n <= 17; n++) lines += "09/21,today " + std::to_string(n) + "\n";
  lines += "09/23,first\n09/23,second\n";
  Schedule(2026, 9, 21, lines);
  ShowWaiting();
  EXPECT_EQ(TextAt(16), "today 17");
  EXPECT_EQ(DateAt(17), " 9/22");
  EXPECT_EQ(TextAt(17), SJ("なし"));
  EXPECT_EQ(DateAt(18), " 9/23");
  EXPECT_EQ(TextAt(18), "first");
  // The row under the list must be intact, which shows that the twentieth entry was not drawn over
  // it.
  EXPECT_EQ(ScreenText(Y + 20, X + 1, X + 44), std::string(44, static_cast<char>(0x95)));
}

// The two-byte character would take bytes 38 and 39, so the cut falls back to 37. Single-byte text
// uses the full 38.
TEST_F(UpcomingTest, TextsAreCutAt38BytesWithoutSplittingACharacter) {
  std::string split = std::string(37, 'a') + SJ("漢") + std::string(11, 'b');
  std::string single = std::string(50, 'c');
  Schedule(2026, 9, 21, "09/21," + split + "\n09/21," + single + "\n");
  ShowWaiting();
  EXPECT_EQ(TextAt(0), std::string(37, 'a'));
  EXPECT_EQ(TextAt(1), std::string(38, 'c'));
}

TEST_F(UpcomingTest, AnyKeyClosesTheListAndLeavesTheMenuFrameCyan) {
  Schedule(2026, 9, 21, "09/21,one\n");
  PushIdle(2);
  PushKey(KC_ESC);
  EXPECT_EQ(ShowUpcoming(X, Y, home.path), 0);
  EXPECT_EQ(KeysLeft(), 0);
  EXPECT_EQ(CellAt(X, Y).attr, 3);
  EXPECT_EQ(ScreenText(Y + 1, X + 1, X + 44), std::string(44, ' '));
  EXPECT_NE(ScreenText(2, 55, 79), std::string(25, ' '));   // the clock ran while it waited
  // Opening and closing many times would show anything a call takes and does not give back, once
  // running out of it makes a call fail.
  for (int again = 0; again < 300; again++) {
    PushKey('x');
    ASSERT_EQ(ShowUpcoming(X, Y, home.path), 0) << again;
  }
}

TEST_F(UpcomingTest, WithoutACacheNothingIsDrawn) {
  EXPECT_EQ(ShowUpcoming(X, Y, home.path), 1);
  for (int row = 1; row <= 25; row++) EXPECT_EQ(ScreenRow(row), std::string(80, ' '));
}

}  // namespace
