// Keyboard, clock, timer and line-mode services as the programs see them.
#include <gtest/gtest.h>

#include "machine/clock.h"
#include "machine/headless.h"
#include "tests/terminal_input.h"
#include "machine/keyboard.h"
#include "machine/line_mode.h"
#include "machine/shell.h"
#include "machine/timer.h"

namespace {

// Scripts input into the headless back end and reads it back through the key, clock and timer
// services, which take it in the order it was pushed. SetUp starts a new headless machine for each
// test. Time comes from the fake clock, which moves on when a service waits, so a test can cross
// midnight without delay.
class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadless(); }
};

TEST_F(KeyboardTest, AReportedKeyStaysUntilItIsRead) {
  PushKeys({KC_F1, CharKey('q')});
  EXPECT_EQ(KeyAvailable(), 1);
  EXPECT_EQ(KeyAvailable(), 1);
  EXPECT_EQ(ReadKey(), KC_F1);
  EXPECT_EQ(ReadKey(), 'q');
}

// From 23:59:58 the first look ends at :59 and the second at 00:00:00 on the 21st, a Monday (1).
// The two idle seconds are then used up, and the third look finds Return.
TEST_F(KeyboardTest, LookingForAKeyWaitsAtMostToTheNextWholeSecond) {
  SetFakeTime(2026, 12, 20, 23, 59, 58);
  PushIdle(2);
  PushKey(KC_RETURN);
  EXPECT_EQ(KeyAvailable(), 0);
  EXPECT_EQ(ReadDateTime().second, 59);
  EXPECT_EQ(KeyAvailable(), 0);
  DateTime now = ReadDateTime();
  EXPECT_EQ(now.day, 21);
  EXPECT_EQ(now.hour, 0);
  EXPECT_EQ(now.weekday, 1);
  EXPECT_EQ(KeyAvailable(), 1);
  EXPECT_EQ(ReadKey(), KC_RETURN);
}

TEST_F(KeyboardTest, ShiftIsReportedForTheKeyItWasHeldWith) {
  PushKey(KC_LEFT, true);
  PushKey(KC_LEFT);
  ReadKey();
  EXPECT_EQ(ShiftState() & 1, 1);
  ReadKey();
  EXPECT_EQ(ShiftState() & 1, 0);
}

TEST_F(KeyboardTest, APasteReachesOnlyTheReaderOfTextAndEveryOtherReaderNeverSeesIt) {
  const std::string paste = "\x1b[200~q1\r\x1b[201~";
  PushTerminalInput(paste + "x" + paste);
  PushKey(KC_RETURN);
  EXPECT_EQ(KeyAvailable(), 1);
  // The paste in front of 'x' is dropped whole, its 'q', '1' and carriage return included.
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(ReadKey(), KC_RETURN);
  EXPECT_EQ(KeysLeft(), 0);

  PushTerminalInput(paste + "x");
  EXPECT_EQ(ReadTextKey(), 'q');
  EXPECT_EQ(ReadTextKey(), '1');
  // The carriage return inside the paste arrives as a space, so pasted text cannot confirm
  // anything.
  EXPECT_EQ(ReadTextKey(), KC_SPACE);
  EXPECT_EQ(ReadTextKey(), 'x');
}

TEST_F(KeyboardTest, AnExhaustedScriptFailsInsteadOfHanging) {
  EXPECT_THROW(ReadKey(), ScriptExhausted);
  EXPECT_THROW(KeyAvailable(), ScriptExhausted);
}

TEST_F(KeyboardTest, TimerWaitTakesOneIntervalNotNone) {
  SetFakeTime(2026, 1, 1, 0, 0, 0);
  int64_t before = ClockSeconds();
  for (int i = 0; i < 100; ++i) TimerWait(0, nullptr);
  EXPECT_EQ(ClockSeconds() - before, 1);   // 100 waits of 10 ms
}

TEST_F(KeyboardTest, ThisSystemHasNoLineDriverNoExtensionAndNoFunctionKeyLine) {
  EXPECT_NE(ProbeLineDriver(), 0x5454);
  EXPECT_EQ(ReadCrtMode() & 0x40, 0);
  EXPECT_EQ(FunctionKeyLineShown(), 0);
}

TEST_F(KeyboardTest, CommandsGoToTheBackEndAndPathsAreQuotedAsOneWord) {
  RunShellCommand("echo hi");
  ASSERT_EQ(CommandsRun().size(), 1u);
  EXPECT_EQ(CommandsRun()[0], "echo hi");
  // A quote inside the word closes the quoting, adds an escaped quote and opens it again.
  EXPECT_EQ(ShellQuote("/home/a b/it's"), "'/home/a b/it'\\''s'");
}

}  // namespace
