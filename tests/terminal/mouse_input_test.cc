// Mouse reports as the screens take them: dropped where only keys are read, double clicks marked,
// and the wheel's backlog held short.
#include <gtest/gtest.h>

#include "machine/headless.h"
#include "tests/terminal_input.h"
#include "terminal/input_queue.h"
#include "machine/keyboard.h"

namespace {

// Every test begins with StartHeadless, and the table test below calls it again for each case, so
// no story builds on the input of the one before.
class MouseInputTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadless(); }
};

// The wanted key is queued behind a click and a wheel turn. ReadKey has to pass over both, and the
// zero from KeysLeft shows they were consumed, not put back.
TEST_F(MouseInputTest, ReadingKeysDropsTheReportsOnTheWay) {
  PushClick(10, 5);
  PushWheel(MOUSE_WHEEL_DOWN, 10, 5);
  PushKey(KC_RETURN);
  EXPECT_EQ(ReadKey(), KC_RETURN);
  EXPECT_EQ(KeysLeft(), 0);
}

// The first look drops the click and stops at the idle second, so it answers 0 with 'q' still
// queued. Only the second look reaches the key.
TEST_F(MouseInputTest, ALookForAKeyDropsReportsAndStillEndsAtTheSecond) {
  PushClick(10, 5);
  PushIdle(1);
  PushKey(CharKey('q'));
  EXPECT_EQ(KeyAvailable(), 0);
  EXPECT_EQ(KeysLeft(), 1);
  EXPECT_EQ(KeyAvailable(), 1);
  EXPECT_EQ(ReadKey(), 'q');
}

// The release sits in the last cell of an 80 x 25 screen. The look must leave it queued for the
// read, and IsClick must refuse it because the button went up.
TEST_F(MouseInputTest, AScreenThatAsksGetsTheReportWithItsCell) {
  MouseEvent release;
  release.button = MOUSE_RIGHT;
  release.pressed = false;
  release.column = 80;
  release.row = 25;
  release.shift = true;
  PushMouse(release);
  EXPECT_EQ(KeyOrMouseAvailable(), 1);
  EXPECT_EQ(ReadKeyOrMouse(), KC_MOUSE);
  const MouseEvent& taken = LastMouseEvent();
  EXPECT_EQ(taken.button, MOUSE_RIGHT);
  EXPECT_FALSE(taken.pressed);
  EXPECT_EQ(taken.column, 80);
  EXPECT_EQ(taken.row, 25);
  EXPECT_TRUE(taken.shift);
  EXPECT_FALSE(IsClick(taken));
}

TEST_F(MouseInputTest, ReportsTheTerminalSendsArriveDecodedWithTheKeysAroundThem) {
  // Each report is ESC [ < button ; column ; row, ending in M for a press or m for a release.
  // Button 0 is the left one, and 65 is the wheel turned down, hence the step of 1.
  PushTerminalInput("a\x1b[<0;20;10M\x1b[<0;20;10m\x1b[<65;3;4Mb");
  EXPECT_EQ(ReadKeyOrMouse(), 'a');
  EXPECT_EQ(ReadKeyOrMouse(), KC_MOUSE);
  EXPECT_TRUE(IsClick(LastMouseEvent()));
  EXPECT_EQ(LastMouseEvent().column, 20);
  EXPECT_EQ(LastMouseEvent().row, 10);
  EXPECT_EQ(ReadKeyOrMouse(), KC_MOUSE);
  EXPECT_FALSE(LastMouseEvent().pressed);
  EXPECT_EQ(ReadKeyOrMouse(), KC_MOUSE);
  EXPECT_EQ(WheelStep(LastMouseEvent()), 1);
  EXPECT_EQ(ReadKeyOrMouse(), 'b');
}

// Each story: two left clicks, maybe an idle second between; whether the second is a double click.
TEST_F(MouseInputTest, TwoQuickPressesOnOneCellMakeADoubleClick) {
  struct Case {
    const char* story;
    int secondColumn, secondRow;
    int idleSeconds;
    bool doubleClick;
  };
  const Case cases[] = {
      {"same cell at once", 7, 9, 0, true},
      {"next cell", 8, 9, 0, false},
      {"row below", 7, 10, 0, false},
      {"a second later", 7, 9, 1, false},
  };
  for (const Case& c : cases) {
    StartHeadless();
    PushClick(7, 9);
    PushIdle(c.idleSeconds);
    PushClick(c.secondColumn, c.secondRow);
    ReadKeyOrMouse();
    EXPECT_FALSE(LastMouseEvent().doubleClick) << c.story;
    ReadKeyOrMouse();
    int pressesSeen = 0;
    // The read before took the first release, so pressed stays false until the second press
    // arrives, even if the idle second takes a read of its own.
    while (pressesSeen < 1) {
      ReadKeyOrMouse();
      if (LastMouseEvent().pressed) ++pressesSeen;
    }
    EXPECT_EQ(LastMouseEvent().doubleClick, c.doubleClick) << c.story;
  }
}

// A double click uses up both its presses, so four quick ones are marked no, yes, no, yes.
TEST_F(MouseInputTest, AThirdQuickPressStartsANewPair) {
  PushClick(7, 9);
  PushClick(7, 9);
  PushClick(7, 9);
  PushClick(7, 9);
  bool marks[4] = {};
  for (bool& mark : marks) {
    ReadKeyOrMouse();
    mark = LastMouseEvent().doubleClick;
    ReadKeyOrMouse();   // the release
    EXPECT_FALSE(LastMouseEvent().doubleClick);
  }
  EXPECT_FALSE(marks[0]);
  EXPECT_TRUE(marks[1]);
  EXPECT_FALSE(marks[2]);
  EXPECT_TRUE(marks[3]);
}

TypedKey Wheel(MouseButton direction) {
  TypedKey input;
  input.key = KC_MOUSE;
  input.mouse.button = direction;
  return input;
}

TEST(InputQueueTest, AWheelBurstKeepsOnlyAShortBacklog) {
  InputQueue queue;
  for (int k = 0; k < 20; ++k) QueueInput(queue, Wheel(MOUSE_WHEEL_DOWN));
  EXPECT_EQ(static_cast<int>(queue.size()), WHEEL_BACKLOG);
  // Taking one entry frees one place, which a turn the other way may fill.
  queue.pop_front();
  QueueInput(queue, Wheel(MOUSE_WHEEL_UP));
  EXPECT_EQ(static_cast<int>(queue.size()), WHEEL_BACKLOG);
  EXPECT_EQ(queue.back().mouse.button, MOUSE_WHEEL_UP);
}

// Five turns shrink to WHEEL_BACKLOG entries, so Return lands at that index and the click just
// after it. The 300 letters exceed the wheel's limit yet all stay.
TEST(InputQueueTest, KeysAndClicksAreNeverDroppedBehindAWheelBurst) {
  InputQueue queue;
  for (int k = 0; k < 5; ++k) QueueInput(queue, Wheel(MOUSE_WHEEL_DOWN));
  QueueInput(queue, TypedKey{KC_RETURN, false, false, {}});
  TypedKey click;
  // The mouse part keeps its defaults, which IsClick accepts as a click below.
  click.key = KC_MOUSE;
  QueueInput(queue, click);
  for (int k = 0; k < 300; ++k) QueueInput(queue, TypedKey{CharKey('a'), false, false, {}});
  EXPECT_EQ(static_cast<int>(queue.size()), WHEEL_BACKLOG + 2 + 300);
  EXPECT_EQ(queue[WHEEL_BACKLOG].key, KC_RETURN);
  EXPECT_TRUE(IsClick(queue[WHEEL_BACKLOG + 1].mouse));
}

}  // namespace
