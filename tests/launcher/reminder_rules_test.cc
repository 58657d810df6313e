// The reminder's rules on the headless console under a scripted clock: several leads for one
// entry, all-day entries on their day (at the first look or QX_REMIND_DAY) and the evening before
// (QX_REMIND_EVE), told once also across starts, and a jump of the clock of three hours: what fell
// due meanwhile comes at once, what started meanwhile is told as begun, once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "launcher/main_loop.h"
#include "machine/clock.h"
#include "machine/headless.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "tests/launcher/temp_home.h"

namespace {

// 2026-12-21 is a Monday.
class ReminderRules : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadless(); }
  void TearDown() override {
    for (const char* name : {"QX_REMIND", "QX_REMIND_DAY", "QX_REMIND_EVE", "QX_REMIND_COMMAND"}) unsetenv(name);
  }

  void Start(const char* schedule, int hour, int minute) {
    SetFakeTime(2026, 12, 21, hour, minute, 0);
    home.Write("QX3YOTEI.CFG", Utf8ToSjis(Dos(schedule)));
    state = LoopState{};
    std::string program = home.File("qxmenu");
    const char* argv[] = {program.c_str()};
    StartLauncher(state, 1, argv);
  }

  void RunPasses() {
    try {
      while (state.running) RunLoopPass(state);
    } catch (const ScriptExhausted&) {
    }
  }

  // The loop's passes until the clock reads hh:mm:00 of the same day.
  void RunUntil(int hour, int minute) {
    DateTime now = ReadDateTime();
    PushIdle((hour * 3600 + minute * 60) - (now.hour * 3600 + now.minute * 60 + now.second));
    RunPasses();
  }

  // The clock set forward, as after a suspend, then one idle second to look at it.
  void JumpTo(int hour, int minute) {
    PushAction([=] { SetFakeTime(2026, 12, 21, hour, minute, 0); });
    PushIdle(1);
    RunPasses();
  }

  void PressKey() {
    PushKey(KC_DOWN);
    RunPasses();
  }

  std::string Announced() {
    std::string row = ScreenRowUtf8(25).substr(16);
    return row.substr(0, row.find_last_not_of(' ') + 1);
  }

  TempHome home;
  LoopState state;
};

TEST_F(ReminderRules, SeveralLeadsTellOneEntryAtEachOfThem) {
  setenv("QX_REMIND", "5,30", 1);
  Start("mon@10:40,会議\n", 10, 0);
  RunUntil(10, 9);
  EXPECT_EQ(Announced(), "") << "31 minutes before";
  RunUntil(10, 10);
  EXPECT_EQ(Announced(), "まもなく 10:40 会議") << "30 minutes before";
  EXPECT_EQ(BellsRung(), 1);
  RunUntil(10, 34);
  EXPECT_EQ(BellsRung(), 1);
  RunUntil(10, 35);
  EXPECT_EQ(Announced(), "まもなく 10:40 会議") << "and again 5 minutes before";
  EXPECT_EQ(BellsRung(), 2);
  PressKey();
  RunUntil(10, 39);
  EXPECT_EQ(Announced(), "");
  EXPECT_EQ(BellsRung(), 2) << "each lead is told once";
}

TEST_F(ReminderRules, AnAllDayEntryIsToldAtTheDaysFirstStartOnly) {
  setenv("QX_REMIND", "10", 1);
  Start("mon,健康診断\n2026/12/22,明日の用事\n", 10, 0);
  EXPECT_EQ(Announced(), "今日 健康診断") << "at once, without a time; tomorrow's waits";
  EXPECT_EQ(BellsRung(), 1);
  PressKey();
  RunUntil(10, 5);
  EXPECT_EQ(Announced(), "");
  // The launcher started again after a launch, the same day: told already.
  Start("mon,健康診断\n2026/12/22,明日の用事\n", 11, 0);
  RunUntil(11, 2);
  EXPECT_EQ(Announced(), "");
  EXPECT_EQ(BellsRung(), 1);
}

TEST_F(ReminderRules, QxRemindDayAndEveSetTheTimesOfAllDayEntries) {
  setenv("QX_REMIND", "10", 1);
  setenv("QX_REMIND_DAY", "08:30", 1);
  setenv("QX_REMIND_EVE", "20:00", 1);
  Start("mon,健康診断\ntue,ゴミの日\n", 8, 0);
  RunUntil(8, 29);
  EXPECT_EQ(Announced(), "") << "before QX_REMIND_DAY";
  RunUntil(8, 30);
  EXPECT_EQ(Announced(), "今日 健康診断");
  PressKey();
  RunUntil(19, 59);
  EXPECT_EQ(Announced(), "") << "tomorrow's waits for the evening";
  RunUntil(20, 0);
  EXPECT_EQ(Announced(), "明日 ゴミの日");
  EXPECT_EQ(BellsRung(), 2);
}

TEST_F(ReminderRules, AfterAJumpOfThreeHoursWhatStartedIsToldAsBegunAndWhatIsDueAtOnce) {
  setenv("QX_REMIND", "10", 1);
  Start("mon@10:00,会議\nmon@12:08,電話\nmon@15:00,後\n", 9, 0);
  RunUntil(9, 1);
  EXPECT_EQ(Announced(), "");
  // 09:01 to 12:01, the same minute's number: the clock, not a timer that slept, tells.
  JumpTo(12, 1);
  EXPECT_EQ(Announced(), "開始済み 10:00 会議") << "started while the machine slept";
  EXPECT_EQ(BellsRung(), 1);
  PressKey();
  RunUntil(12, 2);
  EXPECT_EQ(Announced(), "まもなく 12:08 電話") << "its warning fell due meanwhile; told at the next minute";
  PressKey();
  RunUntil(12, 20);
  EXPECT_EQ(Announced(), "") << "begun is told once, and 電話 has started in its turn";
  EXPECT_EQ(BellsRung(), 2);
}

}  // namespace
