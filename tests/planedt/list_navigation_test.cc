// The list's position rules: cursor, scrolling across block edges, HOME, HELP, and the view after a
// delete at the end of the file; and which key gives which command.
#include "planedt/editor_loop.h"

#include <gtest/gtest.h>

namespace {

struct NavigationCase {
  const char* story;
  // The count before the command ran: the delete cases give 10 for a file that then has nine
  // lines.
  int lineCount;
  ListPosition before;
  KeyCode key;
  EditorCommand command;
  // Tells whether the command really rewrote the file; a cancelled delete is KEPT and must not
  // move the view.
  ListChange change;
  ListPosition after;
  // 1 when the window must be read again: after a change of block, a rewrite, or HOME and HELP,
  // which ask for it even within the same block.
  int reload;
};

// Rolling five lines stops at a block's edge: back from {1, 2} gives {0, 49}, and on from {0, 47}
// gives {1, 0}, three lines each time. It also stops at the file's end: with 20 lines, top 12 goes
// to 15, as 15 + 4 is the last line. After a delete the view moves up when its bottom row would
// lie past the end: nine lines remain of ten, so top 5 becomes 4 and the cursor keeps its row.
const NavigationCase kCases[] = {
    {"an empty file: arrows do nothing", 0, {0, 0, 0}, KC_DOWN, COMMAND_NONE, ListChange::KEPT, {0, 0, 0}, 0},
    {"an empty file: roll up does nothing", 0, {0, 0, 0}, KC_ROLL_UP, COMMAND_NONE, ListChange::KEPT, {0, 0, 0}, 0},
    {"an empty file: HELP does nothing", 0, {0, 0, 0}, KC_HELP, COMMAND_NONE, ListChange::KEPT, {0, 0, 0}, 0},
    {"an empty file: HOME does nothing", 0, {0, 0, 0}, KC_HOME_CLR, COMMAND_NONE, ListChange::KEPT, {0, 0, 0}, 0},
    {"three lines: the cursor goes onto the empty row 3", 3, {0, 0, 2}, KC_DOWN, COMMAND_NONE, ListChange::KEPT, {0, 0, 3}, 0},
    {"three lines: and onto row 4", 3, {0, 0, 3}, KC_DOWN, COMMAND_NONE, ListChange::KEPT, {0, 0, 4}, 0},
    {"three lines: no further", 3, {0, 0, 4}, KC_DOWN, COMMAND_NONE, ListChange::KEPT, {0, 0, 4}, 0},
    {"three lines: HELP puts the cursor on row 4", 3, {0, 0, 0}, KC_HELP, COMMAND_NONE, ListChange::KEPT, {0, 0, 4}, 1},
    {"56 lines: HELP shows lines 51 to 55, the cursor on 55", 56, {0, 0, 0}, KC_HELP, COMMAND_NONE, ListChange::KEPT, {1, 1, 4}, 1},
    {"56 lines: roll up on the last row stays", 56, {1, 1, 4}, KC_ROLL_UP, COMMAND_NONE, ListChange::KEPT, {1, 1, 4}, 0},
    {"56 lines: down on the last row stays", 56, {1, 1, 4}, KC_DOWN, COMMAND_NONE, ListChange::KEPT, {1, 1, 4}, 0},
    {"HOME goes back to the start", 56, {1, 1, 3}, KC_HOME_CLR, COMMAND_NONE, ListChange::KEPT, {0, 0, 0}, 1},
    {"up on the top row scrolls one line", 20, {0, 3, 0}, KC_UP, COMMAND_NONE, ListChange::KEPT, {0, 2, 0}, 0},
    {"up at the very top stays", 20, {0, 0, 0}, KC_UP, COMMAND_NONE, ListChange::KEPT, {0, 0, 0}, 0},
    {"roll down first brings the cursor to row 0", 20, {0, 8, 3}, KC_ROLL_DOWN, COMMAND_NONE, ListChange::KEPT, {0, 8, 0}, 0},
    {"then scrolls five lines back", 20, {0, 8, 0}, KC_LEFT, COMMAND_NONE, ListChange::KEPT, {0, 3, 0}, 0},
    {"roll up first brings the cursor to row 4", 20, {0, 3, 1}, KC_ROLL_UP, COMMAND_NONE, ListChange::KEPT, {0, 3, 4}, 0},
    {"then scrolls five lines on", 20, {0, 3, 4}, KC_RIGHT, COMMAND_NONE, ListChange::KEPT, {0, 8, 4}, 0},
    {"five on near the end stops at the last line", 20, {0, 12, 4}, KC_ROLL_UP, COMMAND_NONE, ListChange::KEPT, {0, 15, 4}, 0},
    {"five back from top 2 lands on slot 49 of the block before", 200, {1, 2, 0}, KC_ROLL_DOWN, COMMAND_NONE, ListChange::KEPT, {0, 49, 0}, 1},
    {"five on from top 47 lands on slot 0 of the next block", 200, {0, 47, 4}, KC_ROLL_UP, COMMAND_NONE, ListChange::KEPT, {1, 0, 4}, 1},
    {"one line up across the edge", 200, {1, 0, 0}, KC_UP, COMMAND_NONE, ListChange::KEPT, {0, 49, 0}, 1},
    {"one line down across the edge", 200, {0, 49, 4}, KC_DOWN, COMMAND_NONE, ListChange::KEPT, {1, 0, 4}, 1},
    {"down past the last block's end stays", 105, {2, 0, 4}, KC_DOWN, COMMAND_NONE, ListChange::KEPT, {2, 0, 4}, 0},
    {"55 lines: one down from top 49 goes on to block 1", 55, {0, 49, 4}, KC_DOWN, COMMAND_NONE, ListChange::KEPT, {1, 0, 4}, 1},
    {"a change re-reads the window in place", 20, {0, 3, 2}, KC_RETURN, COMMAND_EDIT, ListChange::REWRITTEN, {0, 3, 2}, 1},
    {"no change, no re-read", 20, {0, 3, 2}, KC_RETURN, COMMAND_EDIT, ListChange::KEPT, {0, 3, 2}, 0},
    {"delete of the last of ten lines from the bottom row moves the view up", 10, {0, 5, 4}, KC_DEL, COMMAND_DELETE, ListChange::REWRITTEN, {0, 4, 4}, 1},
    {"delete with the bottom row past the end moves the view up wherever the cursor is", 10, {0, 5, 1}, 'd', COMMAND_DELETE, ListChange::REWRITTEN, {0, 4, 1}, 1},
    {"delete in the middle keeps the view", 20, {0, 3, 2}, 'd', COMMAND_DELETE, ListChange::REWRITTEN, {0, 3, 2}, 1},
    {"a cancelled delete keeps the view", 10, {0, 5, 4}, 'd', COMMAND_DELETE, ListChange::KEPT, {0, 5, 4}, 0},
    {"delete of the only line", 1, {0, 0, 0}, 'd', COMMAND_DELETE, ListChange::REWRITTEN, {0, 0, 0}, 1},
};

TEST(ListNavigation, EachKeyMovesThePositionByTheListsRules) {
  for (const NavigationCase& c : kCases) {
    ListPosition p = c.before;
    int reload = MoveListPosition(p, c.key, c.command, c.change, c.lineCount);
    EXPECT_EQ(p.block, c.after.block) << c.story;
    EXPECT_EQ(p.top, c.after.top) << c.story;
    EXPECT_EQ(p.cursor, c.after.cursor) << c.story;
    EXPECT_EQ(reload, c.reload) << c.story;
  }
}

TEST(ListNavigation, HelpOnAFileOfManyLinesEndsOnItsLastLine) {
  // The counts lie on both sides of a block's edge: 54 lines end at {0, 49, 4}, while 55 need top
  // 50, which is {1, 0, 4}. Files under five lines are left out, since there HELP puts the cursor
  // on row 4, past the last line.
  for (int count : {5, 6, 54, 55, 56, 104, 105, 1000, 1003}) {
    ListPosition p;
    MoveListPosition(p, KC_HELP, COMMAND_NONE, ListChange::KEPT, count);
    EXPECT_EQ(EntryIndex(p), count - 1) << count;
    EXPECT_EQ(p.top + 4 < 55, true) << count;
  }
}

TEST(ListNavigation, WalkingDownAFileLineByLineVisitsEveryLineOnce) {
  // Long enough to cross three block edges: the last top is 172 - 4 = 168, so the walk passes tops
  // 50, 100 and 150 in both directions.
  const int count = 173;
  ListPosition p;
  for (int expected = 1; expected < count; ++expected) {
    MoveListPosition(p, KC_DOWN, COMMAND_NONE, ListChange::KEPT, count);
    // Stops at the first wrong line, because each step starts from the position before it and all
    // later ones would be off too.
    ASSERT_EQ(EntryIndex(p), expected);
  }
  // One more step down at the end must change nothing, or the walk back would start from the wrong
  // line.
  MoveListPosition(p, KC_DOWN, COMMAND_NONE, ListChange::KEPT, count);
  EXPECT_EQ(EntryIndex(p), count - 1);
  // The cursor first climbs from row 4 to row 0 and only then does the view scroll; the line must
  // drop by one at each step in both phases.
  for (int expected = count - 2; expected >= 0; --expected) {
    MoveListPosition(p, KC_UP, COMMAND_NONE, ListChange::KEPT, count);
    ASSERT_EQ(EntryIndex(p), expected);
  }
}

TEST(ListNavigation, KeysGiveTheirCommandsLettersInEitherCase) {
  // Keys that only move the list, such as DOWN and HELP, must give COMMAND_NONE, as
  // MoveListPosition handles them by the key itself.
  const struct { KeyCode key; EditorCommand command; } kKeys[] = {
      {KC_F1, COMMAND_ADD},      {'a', COMMAND_ADD},       {'A', COMMAND_ADD},       {KC_F2, COMMAND_EDIT},
      {'e', COMMAND_EDIT},       {KC_INS, COMMAND_EDIT},   {KC_RETURN, COMMAND_EDIT}, {KC_F3, COMMAND_COPY},
      {'C', COMMAND_COPY},       {KC_F4, COMMAND_DELETE},  {'d', COMMAND_DELETE},    {KC_DEL, COMMAND_DELETE},
      {KC_F5, COMMAND_SORT},     {'s', COMMAND_SORT},      {KC_F6, COMMAND_MOVE_OLD}, {'O', COMMAND_MOVE_OLD},
      {KC_DOWN, COMMAND_NONE},   {KC_ESC, COMMAND_NONE},   {'x', COMMAND_NONE},      {KC_HELP, COMMAND_NONE}};
  for (const auto& k : kKeys) EXPECT_EQ(CommandForKey(k.key), k.command) << std::hex << k.key;
}

}  // namespace
