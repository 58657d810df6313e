// Deleting, moving and copying launcher entries on the headless console.
#include "launcher/entry_operations.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "form_screen.h"
#include "launcher/main_screen.h"
#include "launcher/menu_config.h"
#include "machine/headless.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "screen/attributes.h"
#include "screen/frame.h"

namespace {

// Scripts keys and mouse presses on a headless console, runs DeleteEntry, MoveEntry or CopyEntry
// against a sample menu, then checks the result, the entries and the screen. ShowMenuAt restarts
// the console, draws the menu and takes the snapshot, so the tests push their keys after it and
// before the call. When the script runs dry inside a call, ScriptExhausted comes out with the box
// or selection still on the screen, and the tests use that to look at a half-finished dialogue.
class EntryOperationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadless();
    FillSampleMenu(config);
  }
  // Opens on the main screen at (page, slot) and remembers that screen.
  void ShowMenuAt(int page, int slot) {
    // Restarting here lets a test go on after a call that ended in ScriptExhausted with a box
    // still open, and gives every case of a table the same starting screen.
    StartHeadless();
    DrawMainScreen(config, page, slot);
    before = TakeScreen();
  }
  // The operations change this menu in place, so a test that loops over cases and alters entries
  // has to fill it again itself.
  MenuConfig config;
  ScreenCells before;
};

// As many bytes of the status line at column 7, row 24 as `expected` has.
std::string StatusLineShown(const std::string& expected) {
  // Columns count from 1 and both ends are included. In Shift-JIS a full-width character takes two
  // bytes and two cells, so the byte count is also the width: the 25 bytes of " 移動 P:1 N:1 -> P:0
  // N:1 " cover columns 7 to 31.
  return ScreenText(24, 7, 7 + static_cast<int>(expected.size()) - 1);
}

// The menu frame's bottom line as the main screen draws it, without a status text.
void ExpectPlainMenuFrameBottom() {
  // The status text starts at column 7 inside this range, so a leftover character or its colour
  // 0x0E would fail here.
  for (int column = 5; column <= 48; ++column) {
    EXPECT_EQ(CellAt(column, 24).byte, FRAME_HORIZONTAL) << column;
    EXPECT_EQ(CellAt(column, 24).attr, 3) << column;
  }
}

// The box opens on no. Every case must use up its whole script, put back the screen under the box,
// and either empty the slot with result 1 or leave the entry untouched with result 0.
TEST_F(EntryOperationsTest, DeleteAsksStartingOnNoAndOnlyYesEmptiesTheSlot) {
  struct {
    const char* story;
    // A function rather than a key list, because the cases mix key codes, plain bytes and mouse
    // presses. It runs after ShowMenuAt.
    std::function<void()> press;
    int result;
  } cases[] = {
      {"RETURN at once answers no", [] { PushKey(KC_RETURN); }, 0},
      {"'y' deletes at once", [] { PushBytes("y"); }, 1},
      {"'Y' deletes at once", [] { PushBytes("Y"); }, 1},
      {"left then RETURN deletes", [] { PushKeys({KC_LEFT, KC_RETURN}); }, 1},
      {"left, right, RETURN keeps", [] { PushKeys({KC_LEFT, KC_RIGHT, KC_RETURN}); }, 0},
      {"'d' closes the box and keeps the entry", [] { PushBytes("d"); }, 0},
      {"'D' closes the box as well", [] { PushKey(KC_LEFT); PushBytes("D"); }, 0},
      {"'n' keeps even after choosing yes", [] { PushKey(KC_LEFT); PushBytes("n"); }, 0},
      {"ESC keeps even after choosing yes", [] { PushKeys({KC_LEFT, KC_ESC}); }, 0},
      {"other keys are dropped", [] { PushBytes("xq"); PushKeys({KC_F1, KC_LEFT, KC_RETURN}); }, 1},
      {"a click on the first cell of yes deletes", [] { PushPress(22, 13); }, 1},
      {"a click on the last cell of yes deletes", [] { PushPress(27, 13); }, 1},
      {"a click on no keeps even after choosing yes", [] { PushKey(KC_LEFT); PushPress(35, 13); }, 0},
      {"clicks beside the choices and outside the box are dropped",
       [] {
         // "Y:削除" covers columns 22 to 27 of row 13 and "N:中止" starts at 30, so 28 and 21 are the
         // nearest misses on either side of yes, and row 12 is the question itself.
         PushClick(28, 13);
         PushClick(21, 13);
         PushClick(22, 12);
         PushClick(5, 5);
         PushKeys({KC_LEFT, KC_RETURN});
       },
       1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.story);
    FillSampleMenu(config);
    // The sample menu leaves this flag at its default. Setting it makes SameEntry notice a delete
    // that clears the texts but forgets the flag.
    EntryAt(config, 3, 5).force25 = 1;
    // EntryAt gives a reference into the menu, so the old entry must be copied before the delete.
    MenuEntry old = EntryAt(config, 3, 5);
    ShowMenuAt(3, 5);
    c.press();
    EXPECT_EQ(DeleteEntry(config, 3, 5), c.result);
    EXPECT_TRUE(SameEntry(EntryAt(config, 3, 5), c.result == 1 ? MenuEntry{} : old));
    EXPECT_EQ(KeysLeft(), 0);
    ExpectSameScreen(before);
  }
}

TEST_F(EntryOperationsTest, DeleteBoxShowsTheQuestionWithNoChosen) {
  ShowMenuAt(0, 0);
  // With no key scripted the call throws while it waits, which leaves the open box on the screen
  // for the checks below.
  EXPECT_THROW(DeleteEntry(config, 0, 0), ScriptExhausted);
  EXPECT_EQ(ScreenText(12, 22, 35), SJ("削除しますか？"));
  EXPECT_EQ(ScreenText(13, 22, 35), SJ("Y:削除  N:中止"));
  EXPECT_EQ(CellAt(22, 13).attr, ATTR_NORMAL);
  EXPECT_EQ(CellAt(30, 13).attr, ATTR_CHOSEN);

  ShowMenuAt(0, 0);
  PushKey(KC_LEFT);
  EXPECT_THROW(DeleteEntry(config, 0, 0), ScriptExhausted);
  EXPECT_EQ(ScreenText(13, 22, 35), SJ("Y:削除  N:中止"));
  EXPECT_EQ(CellAt(22, 13).attr, ATTR_CHOSEN);
  // Column 28 is the blank right after "Y:削除", so the highlight must end with the choice.
  EXPECT_EQ(CellAt(28, 13).attr, ATTR_NORMAL);
}

TEST_F(EntryOperationsTest, DeletedSlotShowsEmptyInTheMenu) {
  ShowMenuAt(1, 2);
  PushBytes("y");
  EXPECT_EQ(DeleteEntry(config, 1, 2), 1);
  // DeleteEntry puts the screen back as it was, old title included. The empty slot shows only once
  // the caller draws the list again.
  DrawMenuList(config, 1, 4, 1, 2);
  // Slot n stands on row 6 + 2n, so slot 2 is on row 10. Columns 6 to 47 hold 42 cells: three for
  // the number and 39 blanks.
  EXPECT_EQ(ScreenText(10, 6, 47), "3. " + std::string(39, ' '));
}

TEST_F(EntryOperationsTest, TheClockKeepsRunningWhileTheBoxWaits) {
  ShowMenuAt(0, 0);
  PushIdle(3);
  // Three idle seconds pass before this key, so the clock has to go from 10:00:00 to 10:00:03
  // while the box is open.
  PushKey(KC_RETURN);
  EXPECT_EQ(DeleteEntry(config, 0, 0), 0);
  EXPECT_EQ(ScreenText(2, 55, 78), "2026/12/20(sun) 10:00:03");
}

TEST_F(EntryOperationsTest, MoveLeftFromPage0ExchangesWithPage9AndLeavesTheCursorThere) {
  MenuEntry source = EntryAt(config, 0, 0);
  MenuEntry target = EntryAt(config, 9, 0);
  ShowMenuAt(0, 0);
  PushKey(KC_LEFT);
  // Both are passed by reference: they go in as the source and come back as the target.
  int page = 0, slot = 0;
  EXPECT_THROW(MoveEntry(config, page, slot), ScriptExhausted);
  // The status text counts from 1 and shows the tenth page as 0, so page 0 reads P:1 and page 9
  // reads P:0.
  EXPECT_EQ(StatusLineShown(SJ(" 移動 P:1 N:1 -> P:0 N:1 ")), SJ(" 移動 P:1 N:1 -> P:0 N:1 "));
  EXPECT_EQ(CellAt(7, 24).attr, 0x0E);
  // The label of page n is on row 5 + n, which puts page 9 on row 14.
  EXPECT_EQ(CellAt(2, 14).attr, ATTR_CHOSEN) << "the menu shows page 9";
  EXPECT_EQ(ScreenText(6, 6, 47).substr(0, 3), "1. ");
  EXPECT_EQ(CellAt(6, 6).attr, ATTR_CHOSEN);

  ShowMenuAt(0, 0);
  PushKeys({KC_LEFT, KC_RETURN});
  page = 0, slot = 0;
  EXPECT_EQ(MoveEntry(config, page, slot), 1);
  EXPECT_EQ(page, 9);
  EXPECT_EQ(slot, 0);
  EXPECT_TRUE(SameEntry(EntryAt(config, 9, 0), source));
  EXPECT_TRUE(SameEntry(EntryAt(config, 0, 0), target));
  ExpectPlainMenuFrameBottom();
}

// Each walk starts at page 4, slot 0 and ends without a move. Result 0 still leaves page and slot
// on the last target, and the source entry must be unchanged.
TEST_F(EntryOperationsTest, MoveWalksTheTargetWithWrapAround) {
  struct {
    const char* story;
    std::function<void()> press;
    int page, slot, result;
  } cases[] = {
      {"up from slot 0 selects slot 8 of the same page", [] { PushKeys({KC_UP, KC_ESC}); }, 4, 8, 0},
      {"down from slot 8 comes back to slot 0", [] { PushKeys({KC_UP, KC_DOWN, KC_ESC}); }, 4, 0, 0},
      {"right from page 9 is page 0", [] { for (int i = 0; i < 6; ++i) PushKey(KC_RIGHT); PushKey(KC_ESC); },
       0, 0, 0},
      {"ESC after walking to another page leaves the cursor on the target",
       [] { PushKeys({KC_RIGHT, KC_DOWN, KC_DOWN, KC_ESC}); }, 5, 2, 0},
      {"'m' closes the selection", [] { PushKeys({KC_DOWN}); PushBytes("m"); }, 4, 1, 0},
      {"'M' closes the selection", [] { PushBytes("M"); }, 4, 0, 0},
      {"keys without meaning are dropped", [] { PushBytes("x1"); PushKeys({KC_F1, KC_ESC}); }, 4, 0, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.story);
    FillSampleMenu(config);
    ShowMenuAt(4, 0);
    c.press();
    int page = 4, slot = 0;
    EXPECT_EQ(MoveEntry(config, page, slot), c.result);
    EXPECT_EQ(page, c.page);
    EXPECT_EQ(slot, c.slot);
    // Compared with a freshly built sample, because the menu under test is the one that might have
    // been changed.
    EXPECT_TRUE(SameEntry(EntryAt(config, 4, 0), [] { MenuConfig sample; FillSampleMenu(sample); return EntryAt(sample, 4, 0); }()));
    ExpectPlainMenuFrameBottom();
  }
}

TEST_F(EntryOperationsTest, MoveExchangesWithFlagsAndEmptiesTheSourceOnAnEmptySlot) {
  EntryAt(config, 0, 1).force25 = 1;
  MenuEntry first = EntryAt(config, 0, 1);
  MenuEntry second = EntryAt(config, 0, 3);
  ShowMenuAt(0, 1);
  PushKeys({KC_DOWN, KC_DOWN, KC_RETURN});
  int page = 0, slot = 1;
  EXPECT_EQ(MoveEntry(config, page, slot), 1);
  EXPECT_TRUE(SameEntry(EntryAt(config, 0, 3), first));
  EXPECT_TRUE(SameEntry(EntryAt(config, 0, 1), second));

  // A move is an exchange, so moving onto this blank slot hands the blank back to the source.
  EntryAt(config, 6, 6) = MenuEntry{};
  MenuEntry moved = EntryAt(config, 0, 3);
  ShowMenuAt(0, 3);
  // Six steps right lead from page 0 to 6 and three down from slot 3 to 6.
  PushKeys({KC_RIGHT, KC_RIGHT, KC_RIGHT, KC_RIGHT, KC_RIGHT, KC_RIGHT, KC_DOWN, KC_DOWN, KC_DOWN, KC_RETURN});
  page = 0, slot = 3;
  EXPECT_EQ(MoveEntry(config, page, slot), 1);
  EXPECT_EQ(page, 6);
  EXPECT_EQ(slot, 6);
  EXPECT_TRUE(SameEntry(EntryAt(config, 6, 6), moved));
  EXPECT_TRUE(SameEntry(EntryAt(config, 0, 3), MenuEntry{}));
}

TEST_F(EntryOperationsTest, MoveOrCopyOntoTheSourceItselfChangesNothingButReportsIt) {
  // The copy below has a single RETURN. An empty target raises no overwrite question, so that key
  // is enough.
  EntryAt(config, 2, 2) = MenuEntry{};
  MenuEntry kept = EntryAt(config, 2, 3);
  ShowMenuAt(2, 3);
  PushKey(KC_RETURN);
  int page = 2, slot = 3;
  EXPECT_EQ(MoveEntry(config, page, slot), 1);
  EXPECT_TRUE(SameEntry(EntryAt(config, 2, 3), kept));

  ShowMenuAt(2, 2);
  PushKey(KC_RETURN);
  page = 2, slot = 2;
  EXPECT_EQ(CopyEntry(config, page, slot), 1);
  EXPECT_TRUE(SameEntry(EntryAt(config, 2, 2), MenuEntry{}));
}

TEST_F(EntryOperationsTest, ClosingAtOnceLeavesTheMenuAsItWas) {
  for (auto run : {MoveEntry, CopyEntry}) {
    ShowMenuAt(7, 7);
    PushKey(KC_ESC);
    int page = 7, slot = 7;
    EXPECT_EQ(run(config, page, slot), 0);
    DrawMenuList(config, 1, 4, page, slot);   // as the main loop does after the call
    ExpectSameScreen(before);
  }
}

// The source carries the flag as well, so the copy has to match in all four fields while the
// source stays as it is.
TEST_F(EntryOperationsTest, CopyOntoAnEmptySlotCopiesWithoutAQuestion) {
  EntryAt(config, 5, 1).force25 = 1;
  EntryAt(config, 5, 2) = MenuEntry{};
  MenuEntry source = EntryAt(config, 5, 1);
  ShowMenuAt(5, 1);
  PushKeys({KC_DOWN, KC_RETURN});   // a question would run out of keys
  int page = 5, slot = 1;
  EXPECT_EQ(CopyEntry(config, page, slot), 1);
  EXPECT_EQ(page, 5);
  EXPECT_EQ(slot, 2);
  EXPECT_TRUE(SameEntry(EntryAt(config, 5, 2), source));
  EXPECT_TRUE(SameEntry(EntryAt(config, 5, 1), source));
  ExpectPlainMenuFrameBottom();
}

TEST_F(EntryOperationsTest, CopyOntoAUsedSlotAsksFirst) {
  ShowMenuAt(5, 1);
  PushKeys({KC_DOWN, KC_RETURN});
  int page = 5, slot = 1;
  EXPECT_THROW(CopyEntry(config, page, slot), ScriptExhausted);
  EXPECT_EQ(StatusLineShown(SJ(" 複写 P:6 N:2 -> P:6 N:3 ")), SJ(" 複写 P:6 N:2 -> P:6 N:3 "));
  EXPECT_EQ(ScreenText(12, 22, 43), SJ("そこは登録されています"));
  EXPECT_EQ(ScreenText(13, 25, 40), SJ("上書きしますか？"));
  EXPECT_EQ(ScreenText(14, 24, 37), SJ("Y:上書  N:中止"));
  // "Y:上書" covers columns 24 to 29, two blanks follow, and "N:中止" starts at 32: the question opens
  // on no.
  EXPECT_EQ(CellAt(32, 14).attr, ATTR_CHOSEN);
}

TEST_F(EntryOperationsTest, AnsweringNoKeepsTheSelectionOpenOnTheSameTarget) {
  ShowMenuAt(5, 1);
  PushKey(KC_DOWN);
  int page = 5, slot = 1;
  EXPECT_THROW(CopyEntry(config, page, slot), ScriptExhausted);
  // The reference picture: the selection standing on slot 2 with no question asked yet. Every way
  // of answering no must lead back to exactly this screen.
  ScreenCells selecting = TakeScreen();

  // Each lambda has a type of its own, so they are wrapped in std::function to share one list.
  for (auto answer : {std::function<void()>([] { PushBytes("n"); }), std::function<void()>([] { PushKey(KC_RETURN); }),
                      std::function<void()>([] { PushKeys({KC_LEFT, KC_ESC}); }),
                      std::function<void()>([] { PushPress(32, 14); })}) {
    MenuEntry target = EntryAt(config, 5, 2);
    ShowMenuAt(5, 1);
    PushKeys({KC_DOWN, KC_RETURN});
    answer();
    page = 5, slot = 1;
    EXPECT_THROW(CopyEntry(config, page, slot), ScriptExhausted);
    ExpectSameScreen(selecting);   // the box is gone and the selection stands on slot 3

    ShowMenuAt(5, 1);
    PushKeys({KC_DOWN, KC_RETURN});
    answer();
    // This ESC goes to the reopened selection, not to the question, so the call ends with 0 and
    // the cursor stays on the target.
    PushKey(KC_ESC);
    page = 5, slot = 1;
    EXPECT_EQ(CopyEntry(config, page, slot), 0);
    EXPECT_EQ(slot, 2);
    EXPECT_TRUE(SameEntry(EntryAt(config, 5, 2), target));
  }
}

TEST_F(EntryOperationsTest, AnsweringYesReplacesTheTargetFlagIncluded) {
  EntryAt(config, 1, 0).force25 = 1;
  MenuEntry source = EntryAt(config, 1, 0);
  ShowMenuAt(1, 0);
  PushKeys({KC_RIGHT, KC_RETURN});
  PushBytes("y");
  int page = 1, slot = 0;
  EXPECT_EQ(CopyEntry(config, page, slot), 1);
  EXPECT_EQ(page, 2);
  EXPECT_EQ(slot, 0);
  EXPECT_TRUE(SameEntry(EntryAt(config, 2, 0), source));
  EXPECT_TRUE(SameEntry(EntryAt(config, 1, 0), source));

  EntryAt(config, 1, 1) = MenuEntry{};
  ShowMenuAt(1, 1);
  // UP goes from slot 1 to the used slot 0, RETURN raises the question, LEFT moves from no to yes
  // and the last RETURN accepts.
  PushKeys({KC_UP, KC_RETURN, KC_LEFT, KC_RETURN});
  page = 1, slot = 1;
  EXPECT_EQ(CopyEntry(config, page, slot), 1);
  EXPECT_TRUE(SameEntry(EntryAt(config, 1, 0), MenuEntry{})) << "an empty entry copied over one in use empties it";

  source = EntryAt(config, 4, 4);
  ShowMenuAt(4, 4);
  PushKeys({KC_DOWN, KC_RETURN});
  PushPress(29, 14);   // the last cell of "Y:上書"
  page = 4, slot = 4;
  EXPECT_EQ(CopyEntry(config, page, slot), 1);
  EXPECT_TRUE(SameEntry(EntryAt(config, 4, 5), source)) << "a click on yes answers yes";
}

// 'c' closes the copy selection as 'm' closes that of a move: nothing is copied, yet slot comes
// back as 4, the target.
TEST_F(EntryOperationsTest, CopyClosesWithC) {
  MenuEntry target = EntryAt(config, 3, 4);
  ShowMenuAt(3, 3);
  PushKey(KC_DOWN);
  PushBytes("c");
  int page = 3, slot = 3;
  EXPECT_EQ(CopyEntry(config, page, slot), 0);
  EXPECT_EQ(slot, 4);
  EXPECT_TRUE(SameEntry(EntryAt(config, 3, 4), target));
}

}  // namespace
