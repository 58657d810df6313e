// The reminder of what starts soon, on the headless console under a fixed clock: each timed entry
// of today announced once at the minute it comes within QX_REMIND, with the bell and the command,
// until a key or its start; the next in turn; and nothing at all without QX_REMIND.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "launcher/main_loop.h"
#include "machine/clock.h"
#include "machine/headless.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "screen/attributes.h"
#include "tests/launcher/temp_home.h"

namespace {

// 2026-12-21 is a Monday; the launcher starts at 10:00:00.
const char* const SCHEDULE =
    "mon@10:12,会議\n"
    "2026/12/21@10:14,電話\n"
    "mon@09:00,朝\n"
    "2026/12/22@10:05,明日\n";

class ReminderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadless();
    SetFakeTime(2026, 12, 21, 10, 0, 0);
    home.Write("QX3YOTEI.CFG", Utf8ToSjis(Dos(SCHEDULE)));
  }
  void TearDown() override {
    unsetenv("QX_REMIND");
    unsetenv("QX_REMIND_COMMAND");
  }

  void Start() {
    std::string program = home.File("qxmenu");
    const char* argv[] = {program.c_str()};
    StartLauncher(state, 1, argv);
  }

  // The loop's passes until the clock reads hh:mm:ss.
  void RunUntil(int hour, int minute, int second) {
    DateTime now = ReadDateTime();
    int seconds = (hour * 3600 + minute * 60 + second) - (now.hour * 3600 + now.minute * 60 + now.second);
    PushIdle(seconds);
    try {
      while (state.running) RunLoopPass(state);
    } catch (const ScriptExhausted&) {
    }
  }

  void PressKey(KeyCode key) {
    PushKey(key);
    try {
      while (state.running) RunLoopPass(state);
    } catch (const ScriptExhausted&) {
    }
  }

  // What the bottom row shows from column 17, after the editor's hint, without the blanks after it.
  std::string Announced() {
    std::string row = ScreenRowUtf8(25).substr(16);
    return row.substr(0, row.find_last_not_of(' ') + 1);
  }

  TempHome home;
  LoopState state;
};

TEST_F(ReminderTest, EachEntryIsAnnouncedOnceAtItsMinuteUntilAKeyOrItsStartThenTheNext) {
  setenv("QX_REMIND", "10", 1);
  setenv("QX_REMIND_COMMAND", "notify-send \"$QX_REMIND_TIME\" \"$QX_REMIND_TEXT\"", 1);
  Start();
  RunUntil(10, 1, 59);
  EXPECT_EQ(Announced(), "") << "10:12 is twelve minutes away at the start, eleven at 10:01";
  EXPECT_EQ(BellsRung(), 0);

  RunUntil(10, 2, 1);
  EXPECT_EQ(Announced(), "まもなく 10:12 会議") << "within ten minutes from 10:02";
  EXPECT_EQ(CellAt(17, 25).attr, ATTR_HINT);
  EXPECT_EQ(CellAt(16, 25).attr, ATTR_NORMAL);
  EXPECT_EQ(BellsRung(), 1);

  // 電話 at 10:14 is due from 10:04 on, but waits while 会議 stands; the bell does not ring again.
  RunUntil(10, 4, 30);
  EXPECT_EQ(Announced(), "まもなく 10:12 会議");
  EXPECT_EQ(BellsRung(), 1);

  PressKey(KC_DOWN);
  EXPECT_EQ(Announced(), "") << "a key takes the announcement away";
  EXPECT_EQ(state.entry, 1) << "and does what it does";

  RunUntil(10, 5, 1);
  EXPECT_EQ(Announced(), "まもなく 10:14 電話") << "the next one in turn; 会議 is not told again";
  EXPECT_EQ(BellsRung(), 2);

  RunUntil(10, 13, 59);
  EXPECT_EQ(Announced(), "まもなく 10:14 電話");
  RunUntil(10, 14, 1);
  EXPECT_EQ(Announced(), "") << "gone when the entry starts";

  RunUntil(10, 30, 0);
  EXPECT_EQ(Announced(), "") << "past entries and tomorrow's beyond the lead are never announced";
  EXPECT_EQ(BellsRung(), 2);

  const std::vector<BackgroundCommand>& started = BackgroundCommandsStarted();
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0].commandLine, "notify-send \"$QX_REMIND_TIME\" \"$QX_REMIND_TEXT\"");
  EXPECT_EQ(started[0].added, (EnvironmentAdditions{{"QX_REMIND_TEXT", "会議"}, {"QX_REMIND_TIME", "10:12"}}));
  EXPECT_EQ(started[1].added, (EnvironmentAdditions{{"QX_REMIND_TEXT", "電話"}, {"QX_REMIND_TIME", "10:14"}}));
}

TEST_F(ReminderTest, AnEntryAlreadyDueAtTheStartIsAnnouncedAtOnce) {
  setenv("QX_REMIND", "15", 1);
  SetFakeTime(2026, 12, 21, 10, 3, 30);
  Start();
  EXPECT_EQ(Announced(), "まもなく 10:12 会議") << "the sooner of the two due";
  EXPECT_EQ(BellsRung(), 1);
  EXPECT_TRUE(BackgroundCommandsStarted().empty()) << "no QX_REMIND_COMMAND, no command";
}

TEST_F(ReminderTest, WithoutQxRemindNothingAtAll) {
  for (const char* setting : {static_cast<const char*>(nullptr), "0", "ten", "-5", "99999"}) {
    StartHeadless();
    SetFakeTime(2026, 12, 21, 10, 0, 0);
    state = LoopState{};
    if (setting == nullptr) unsetenv("QX_REMIND");
    else setenv("QX_REMIND", setting, 1);
    setenv("QX_REMIND_COMMAND", "notify-send x", 1);
    Start();
    for (int minute = 1; minute <= 15; ++minute) {
      RunUntil(10, minute, 1);
      EXPECT_EQ(Announced(), "") << (setting ? setting : "unset") << " at 10:" << minute;
    }
    EXPECT_EQ(BellsRung(), 0) << (setting ? setting : "unset");
    EXPECT_TRUE(BackgroundCommandsStarted().empty()) << (setting ? setting : "unset");
  }
}

}  // namespace
