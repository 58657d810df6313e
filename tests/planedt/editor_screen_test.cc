// The editor as a whole on a schedule file: start-up, the list screen, moving through it and the
// commands run from the list, with the file checked after each.
#include "planedt/editor_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "machine/headless.h"
#include "tests/terminal_input.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "schedule_file/schedule_path.h"
#include "tests/faults/fault_env.h"
#include "tests/temp_dir.h"

namespace {

// Each test writes the file, queues keys, clicks or actions, runs the editor on the queue and then
// reads the screen and the file. A run that ends in ScriptExhausted leaves the last screen
// standing, so a question or form can be checked by queuing no answer. The next run starts again
// at the top of the list.
class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadless();
    // The fixed day decides which entries count as old and which year the form offers as the
    // current one.
    SetFakeTime(1997, 3, 10, 9, 0, 0);
    // Sets the name alone; the file does not exist until a test or the editor writes it.
    path = dir.File("yotei.dat");
  }
  // Runs the editor until the keys run out: the screen is then as the user sees it waiting.
  void RunUntilKeysRunOut() { EXPECT_THROW(RunPlanEditor(path), ScriptExhausted); }
  // The date line of row 0-4, and its text.
  std::string DateLine(int row) { return SjisToUtf8(ScreenText(6 + 4 * row, 7, 42)); }
  std::string Text(int row) { return ScreenText(7 + 4 * row, 10, 75); }
  bool Marked(int row) { return ScreenText(6 + 4 * row, 2, 3) == SJ("●"); }

  TempDir dir;
  std::string path;
};

// Both ends count: Lines(0, 2) is three lines, "mon,line0" to "mon,line2". All share one weekday,
// so the number alone tells them apart.
std::string Lines(int from, int to) {
  std::string out;
  for (int k = from; k <= to; ++k) out += "mon,line" + std::to_string(k) + "\r\n";
  return out;
}

// `text` must not be longer than `width`: the difference is unsigned and would wrap to a huge
// count.
std::string Padded(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }

TEST_F(EditorTest, AMissingFileIsCreatedEmptyAndTheListShowsNoEntries) {
  // With nothing queued the run ends at the editor's first wait for a key.
  RunUntilKeysRunOut();
  EXPECT_TRUE(Exists(path));
  EXPECT_EQ(ReadBytes(path), "");
  EXPECT_EQ(SjisToUtf8(ScreenText(3, 54, 78)), "   0 個の予定があります。");
  for (int row = 0; row < 5; ++row) EXPECT_EQ(DateLine(row), "----/--/-- (---) --:-- ～ --:--     ") << row;
  EXPECT_TRUE(Marked(0));
  EXPECT_FALSE(Marked(1));
}

TEST_F(EditorTest, TheListScreenHasItsTitleFramesAndCommandBar) {
  WriteBytes(path, "");
  RunUntilKeysRunOut();
  EXPECT_EQ(SjisToUtf8(ScreenText(2, 3, 58)), "予定編集プログラム version 6.45 for PC-98x1 [1996/11/22]");
  EXPECT_EQ(ScreenRowUtf8(25).substr(0, 12), "   a.追加 ");
  // CellAt takes the column first and then the line, the other way round from ScreenText.
  EXPECT_EQ(CellAt(3, 25).attr, 0x40F);
  EXPECT_EQ(SjisToUtf8(ScreenText(25, 53, 60)), "o.古移動");
  // The date frame and the text frame read as one outline.
  EXPECT_EQ(CellAt(8, 7).byte, 0x9D);
  EXPECT_EQ(CellAt(43, 6).byte, ' ');
  EXPECT_EQ(CellAt(44, 6).byte, 0x9E);
  EXPECT_EQ(CellAt(44, 5).byte, 0x9D);
  EXPECT_EQ(CellAt(80, 8).byte, 0x9F);
  EXPECT_EQ(CellAt(8, 7).attr, 3);
}

TEST_F(EditorTest, EachRowShowsItsDateLineImportanceAndText) {
  // One line for each form of date: full, with any month, weekday with a time range, last year,
  // and one with single-digit month and day.
  WriteBytes(path, std::string(SJ("#1997/03/05@10:00,会議")) + "\r\n#**/05@09:30,pay\r\nsun@08:00-09:15,walk\r\n"
                   "1996/12/24,last year\r\n1997/3/5,bad\r\n");
  RunUntilKeysRunOut();
  EXPECT_EQ(DateLine(0), "1997/03/05 (---) 10:00 ～ --:-- 重要");
  // The date line starts in column 7 and the importance word 32 columns later, so column 39 is its
  // first cell.
  EXPECT_EQ(CellAt(39, 6).attr, 4);
  EXPECT_EQ(Text(0), Padded(SJ("会議"), 66));
  EXPECT_EQ(DateLine(1), "----/**/05 (---) 09:30 ～ --:-- 重要");
  EXPECT_EQ(DateLine(2), "----/--/-- (sun) 08:00 ～ 09:15     ");
  EXPECT_EQ(DateLine(3), "1996/12/24 (---) --:-- ～ --:--     ");
  // "1997/3/5" is not taken as a date, so the row shows none, yet the line still counts as one of
  // the five entries.
  EXPECT_EQ(DateLine(4), "----/--/-- (---) --:-- ～ --:--     ");
  EXPECT_EQ(SjisToUtf8(ScreenText(3, 54, 78)), "   5 個の予定があります。");
}

TEST_F(EditorTest, ALongTextIsCutForTheRowWithoutSplittingACharacterAndKeptInTheFile) {
  // After 69 letters the double-byte character would take columns 79 and 80, and its first byte
  // alone would fit into column 79.
  std::string line = "mon," + std::string(69, 'a') + SJ("会") + "zz\r\n";
  WriteBytes(path, line);
  PushKeys({'c', KC_RETURN});
  RunUntilKeysRunOut();
  // Column 79 stays blank instead of holding half a character.
  EXPECT_EQ(ScreenText(7, 10, 79), std::string(69, 'a') + " ");
  // The copy has the whole line with its "zz", so it is not made from the shortened text on the
  // screen.
  EXPECT_EQ(ReadBytes(path), line + line);
}

// A line made longer by another editor is one entry for the list and every command.
TEST_F(EditorTest, ALongLineIsOneEntryForTheListAndEveryCommand) {
  const std::string longLine = "mon," + std::string(200, 'x') + "tail\r\n";
  const std::string other = "tue,b\r\n";
  const struct { const char* story; std::vector<KeyCode> keys; std::string after; } kCases[] = {
      {"the list only", {}, longLine + other},
      {"copy copies it whole", {'c', KC_RETURN}, longLine + longLine + other},
      {"delete deletes it whole", {'d', KC_RETURN}, other},
      // Up twice reaches "save": the text, left as the form showed it, goes back whole.
      {"edit saves it whole", {'e', KC_UP, KC_UP, KC_RETURN, KC_RETURN}, longLine + other},
      {"add before it leaves it whole", {'a', KC_DOWN, KC_DOWN, KC_DOWN, KC_RIGHT, KC_DOWN, KC_DOWN, KC_DOWN,
                                         KC_DOWN, KC_DOWN, 'n', KC_DOWN, KC_RETURN, KC_RETURN},
       "sun,n\r\n" + longLine + other},
  };
  for (const auto& c : kCases) {
    WriteBytes(path, longLine + other);
    for (KeyCode key : c.keys) PushKey(key);
    RunUntilKeysRunOut();
    EXPECT_EQ(ReadBytes(path), c.after) << c.story;
    // The expected count comes from the expected file, one line feed per entry, and is printed
    // right-aligned in four columns as the screen shows it.
    int lines = static_cast<int>(std::count(c.after.begin(), c.after.end(), '\n'));
    char count[8];
    std::snprintf(count, sizeof count, "%4d", lines);
    EXPECT_EQ(ScreenText(3, 54, 57), count) << c.story;
    // Every expected file starts with a three-letter weekday and a comma, so the text begins at
    // byte 4. For "sun,n" the CR is at byte 5, which leaves one character.
    std::string firstText = c.after.substr(4, c.after.find('\r') - 4);
    EXPECT_EQ(Text(0), Padded(firstText.substr(0, 66), 66)) << c.story;
  }
}

TEST_F(EditorTest, HelpOnFiftySixLinesShowsTheLastFiveWithTheCursorOnTheLast) {
  WriteBytes(path, Lines(0, 55));
  PushKey(KC_HELP);
  RunUntilKeysRunOut();
  for (int row = 0; row < 5; ++row) EXPECT_EQ(Text(row), Padded("line" + std::to_string(51 + row), 66)) << row;
  EXPECT_TRUE(Marked(4));
  // On the last line neither a step down nor a page forward may move past the end.
  PushKeys({KC_HELP, KC_DOWN, KC_ROLL_UP});
  RunUntilKeysRunOut();
  EXPECT_EQ(Text(4), Padded("line55", 66));
  PushKeys({KC_HELP, KC_HOME_CLR});
  RunUntilKeysRunOut();
  EXPECT_EQ(Text(0), Padded("line0", 66));
  EXPECT_TRUE(Marked(0));
}

TEST_F(EditorTest, ScrollingPastTheFirstBlockReadsTheNextOne) {
  WriteBytes(path, Lines(0, 119));
  for (int k = 0; k < 11; ++k) PushKey(KC_ROLL_UP);   // rows to 4, then ten steps of five
  RunUntilKeysRunOut();
  EXPECT_EQ(Text(0), Padded("line50", 66));
  EXPECT_EQ(SjisToUtf8(ScreenText(3, 54, 57)), " 120");
}

TEST_F(EditorTest, AfterASortOrACancelledSortTheListMovesOnThroughTheFile) {
  for (KeyCode answer : {KC_ESC, KC_RETURN}) {
    // The single Tuesday line stands first, where a sort has to move it behind the 120 Monday
    // lines.
    WriteBytes(path, "tue,last\r\n" + Lines(0, 119));
    PushKeys({'s', answer});
    for (int k = 0; k < 11; ++k) PushKey(KC_ROLL_UP);
    RunUntilKeysRunOut();
    // Index 50 is looked at in both cases. Unsorted, "last" takes index 0 and pushes line49 there;
    // sorted, it is at the end and line50 is there.
    EXPECT_EQ(Text(0), Padded(answer == KC_ESC ? "line49" : "line50", 66)) << answer;
    EXPECT_EQ(SjisToUtf8(ScreenText(3, 54, 57)), " 121");
  }
}

TEST_F(EditorTest, AFileChangedByAnotherProgramIsReadAnewWhenTheListMovesToAnotherBlock) {
  WriteBytes(path, Lines(0, 119));
  // The action behind this key runs after the first block has been read and shown, so the editor
  // already holds an index of the old file.
  PushKey(KC_DOWN);
  // Longer lines now: the old index would start the next block inside a line.
  PushAction([&] {
    std::string other;
    for (int k = 0; k < 130; ++k) other += "tue,other line " + std::to_string(k) + "\r\n";
    WriteBytes(path, other);
  });
  for (int k = 0; k < 11; ++k) PushKey(KC_ROLL_UP);
  RunUntilKeysRunOut();
  EXPECT_EQ(Text(0), Padded("other line 50", 66));
  EXPECT_EQ(SjisToUtf8(ScreenText(3, 54, 57)), " 130");
}

TEST_F(EditorTest, DeletingTheLastOfTenLinesFromTheBottomRowLeavesTheCursorOnTheNewLastLine) {
  WriteBytes(path, Lines(0, 9));
  // KC_HELP puts line5 to line9 on the rows with the cursor on line9, which is then deleted.
  PushKeys({KC_HELP, 'd', KC_RETURN});
  RunUntilKeysRunOut();
  EXPECT_EQ(ReadBytes(path), Lines(0, 8));
  EXPECT_EQ(Text(4), Padded("line8", 66));
  // The rows move back by one line, so the bottom row is not left empty.
  EXPECT_EQ(Text(0), Padded("line4", 66));
  EXPECT_TRUE(Marked(4));
  EXPECT_EQ(SjisToUtf8(ScreenText(3, 54, 57)), "   9");
}

TEST_F(EditorTest, AnyKeyButReturnCancelsCopyAndDelete) {
  WriteBytes(path, Lines(0, 2));
  // Three pairs of a command and a refusal. KC_ESC has to be taken by the question: on the list it
  // would end the editor, and the run would then not end in ScriptExhausted.
  PushKeys({'c', KC_SPACE, 'd', KC_ESC, KC_DEL, 'x'});
  RunUntilKeysRunOut();
  EXPECT_EQ(ReadBytes(path), Lines(0, 2));
  EXPECT_NE(ScreenRowUtf8(25).find("a.追加"), std::string::npos);
}

TEST_F(EditorTest, TheCopyQuestionStandsOnLine25) {
  WriteBytes(path, Lines(0, 2));
  PushKey('c');
  RunUntilKeysRunOut();
  EXPECT_EQ(SjisToUtf8(ScreenText(25, 2, 71)), "カーソル位置の予定をコピーします。よろしいですか？ RET:コピー ESC:中止");
}

TEST_F(EditorTest, AddOnTheFirstLineOfThreeShowsTheNewEntryOnTheCursorRow) {
  WriteBytes(path, Lines(0, 2));
  // Three steps down lead from the year to the weekday. It starts unset, so the first KC_RIGHT
  // gives sun and the second mon.
  PushKeys({'a', KC_DOWN, KC_DOWN, KC_DOWN, KC_RIGHT, KC_RIGHT});   // weekday mon
  for (int k = 0; k < 5; ++k) PushKey(KC_DOWN);
  PushBytes("gym");
  // Down to "save", one return to choose it and one to confirm.
  PushKeys({KC_DOWN, KC_RETURN, KC_RETURN});
  RunUntilKeysRunOut();
  // The new line goes in before the cursor's line, not after it.
  EXPECT_EQ(ReadBytes(path), "mon,gym\r\n" + Lines(0, 2));
  EXPECT_EQ(DateLine(0), "----/--/-- (mon) --:-- ～ --:--     ");
  EXPECT_EQ(Text(1), Padded("line0", 66));
  EXPECT_TRUE(Marked(0));
}

TEST_F(EditorTest, AddOnAnEmptyRowAppends) {
  WriteBytes(path, Lines(0, 2));
  // Four steps down pass the three entries and stand on empty row 4. KC_F1 opens the form as 'a'
  // does, and KC_LEFT from the unset weekday goes round to sat.
  PushKeys({KC_DOWN, KC_DOWN, KC_DOWN, KC_DOWN, KC_F1, KC_DOWN, KC_DOWN, KC_DOWN, KC_LEFT});   // weekday sat
  for (int k = 0; k < 5; ++k) PushKey(KC_DOWN);
  PushBytes("z");
  PushKeys({KC_DOWN, KC_RETURN, KC_RETURN});
  RunUntilKeysRunOut();
  // The entry follows the last line directly, with no blank lines for the empty row skipped.
  EXPECT_EQ(ReadBytes(path), Lines(0, 2) + "sat,z\r\n");
}

TEST_F(EditorTest, EditingOnlyTheTextKeepsAnImportantWednesdayWithItsStartTime) {
  WriteBytes(path, "#wed@09:00,old\r\n");
  // KC_RETURN on the list opens the form of the entry. Three steps up go round from the first
  // field to the text, one above "save", and three KC_BS remove "old".
  PushKeys({KC_RETURN, KC_UP, KC_UP, KC_UP, KC_BS, KC_BS, KC_BS});
  PushBytes("new");
  PushKeys({KC_DOWN, KC_RETURN, KC_RETURN});
  RunUntilKeysRunOut();
  EXPECT_EQ(ReadBytes(path), "#wed@09:00,new\r\n");
}

TEST_F(EditorTest, AnEntryOfLastYearKeepsItsYearInTheFormWhenSavedAndWhenMovedAsOld) {
  WriteBytes(path, "1996/12/24,eve\r\n12/25,yearly\r\n");
  PushKey('e');
  RunUntilKeysRunOut();
  // The entry's own year stands in the middle with a neighbour on each side, although the clock
  // says 1997.
  EXPECT_EQ(ScreenText(6, 15, 28), "1995 1996 1997");
  EXPECT_EQ(SjisToUtf8(ScreenText(20, 3, 34)), "1996/12/24 (---) --:-- ～ --:-- ");
  PushKeys({'e', KC_UP, KC_UP, KC_RETURN, KC_RETURN});
  RunUntilKeysRunOut();
  EXPECT_EQ(ReadBytes(path), "1996/12/24,eve\r\n12/25,yearly\r\n");
  EXPECT_EQ(DateLine(0), "1996/12/24 (---) --:-- ～ --:--     ");
  // A line without a year is still one: it opens with the year unset and is saved without one.
  PushKeys({KC_DOWN, 'e'});
  RunUntilKeysRunOut();
  // With no year the unset choice is in the middle, followed by the current year.
  EXPECT_EQ(ScreenText(6, 15, 28), "     ---- 1997");
  PushKeys({KC_DOWN, 'e', KC_UP, KC_UP, KC_RETURN, KC_RETURN, 'o', KC_RETURN});
  RunUntilKeysRunOut();
  // "12/25" without a year comes round each year, so it is not old and stays when the 1996 line
  // moves.
  EXPECT_EQ(ReadBytes(path), "12/25,yearly\r\n");
  EXPECT_EQ(ReadBytes(dir.File("yotei.old")), "1996/12/24,eve\r\n");
  EXPECT_EQ(DateLine(0), "----/12/25 (---) --:-- ～ --:--     ");
}

TEST_F(EditorTest, AnEditLeftWithoutSavingChangesNothing) {
  WriteBytes(path, "mon,a\r\n");
  // KC_ESC leaves the form and KC_RETURN answers its question. Had KC_F2 opened no form, KC_ESC
  // would have ended the editor.
  PushKeys({KC_F2, KC_ESC, KC_RETURN});
  RunUntilKeysRunOut();
  EXPECT_EQ(ReadBytes(path), "mon,a\r\n");
  EXPECT_EQ(Text(0), Padded("a", 66));
}

TEST_F(EditorTest, ARewriteThatCannotBeWrittenTellsTheUserAndLeavesTheFile) {
  WriteBytes(path, Lines(0, 2));
  // A disk too full for the file of two lines.
  FullDisk disk(10);
  PushKeys({'d', KC_RETURN});
  RunUntilKeysRunOut();
  EXPECT_NE(ScreenRowUtf8(25).find("ファイルに書き込めませんでした。"), std::string::npos);
  EXPECT_EQ(ReadBytes(path), Lines(0, 2));
  // KC_SPACE dismisses the message, and the list comes back with the entry still in it.
  PushKeys({'d', KC_RETURN, KC_SPACE});
  RunUntilKeysRunOut();
  EXPECT_EQ(Text(0), Padded("line0", 66));
  EXPECT_NE(ScreenRowUtf8(25).find("a.追加"), std::string::npos);
}

TEST_F(EditorTest, EscEndsTheEditorWithAClearScreenAndTheBlockCursor) {
  WriteBytes(path, Lines(0, 2));
  PushKey(KC_ESC);
  // Called directly, since here the editor returns by itself and no ScriptExhausted is thrown.
  EXPECT_EQ(RunPlanEditor(path), 0);
  EXPECT_EQ(ScreenRow(2), std::string(80, ' '));
  EXPECT_EQ(GetCursorShape(), CURSOR_BLOCK);
}

TEST_F(EditorTest, AFileThatCannotBeCreatedOrReadEndsTheEditorAtOnce) {
  // Nothing is queued, so a wait for a key would throw instead of returning 1.
  EXPECT_EQ(RunPlanEditor(dir.File("no/such/dir/yotei.dat")), 1);
  EXPECT_EQ(RunPlanEditor(dir.path), 1);   // a directory is no file to read
}

TEST(SchedulePath, TheArgumentOrYoteiDatBesideTheProgramInAPortableCopy) {
  TempDir dir;
  std::string program = std::filesystem::canonical(dir.path).string() + "/planedt";
  char argument[] = "/home/u/QX3YOTEI.CFG";
  char extra[] = "ignored";
  char* withArgument[] = {program.data(), argument, extra};
  // The first argument is used as it stands and a further one is ignored.
  EXPECT_EQ(SchedulePathFromArguments(3, withArgument), "/home/u/QX3YOTEI.CFG");
  char* alone[] = {program.data()};
  EXPECT_EQ(SchedulePathFromArguments(1, alone), dir.File("yotei.dat"));
  // A path without a directory gives a bare name, so the sibling is in the current directory too.
  EXPECT_EQ(SiblingPath("QX3YOTEI.CFG", "yotei.tmp"), "yotei.tmp");
  EXPECT_EQ(SiblingPath("/a/b/QX3YOTEI.CFG", "yotei.old"), "/a/b/yotei.old");
}

// An installed editor, whose directory the user cannot write, edits the launcher's schedule.
TEST(SchedulePath, WithoutArgumentAnInstalledEditorTakesTheLaunchersScheduleInItsHome) {
  const char* installed[] = {"/nonexistent-qx/bin/planedt"};
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  // Copied into a string because setenv may change or free what getenv's pointer refers to.
  std::string savedXdg = oldXdg != nullptr ? oldXdg : "";
  setenv("XDG_CONFIG_HOME", "/users/u/.cfg", 1);
  std::string perUser = SchedulePathFromArguments(1, installed);
  // Set after the first lookup, with XDG_CONFIG_HOME still in place, to show that QX_HOME goes
  // before it.
  setenv("QX_HOME", "/users/u/qx", 1);
  std::string fromQxHome = SchedulePathFromArguments(1, installed);
  unsetenv("QX_HOME");
  // The environment is put back before the checks, and a variable that was unset is removed again,
  // not left empty.
  if (oldXdg != nullptr) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(perUser, "/users/u/.cfg/qxmenu/QX3YOTEI.CFG");
  EXPECT_EQ(fromQxHome, "/users/u/qx/QX3YOTEI.CFG");
}

TEST(SchedulePath, AProgramNameWithoutDirectoryIsFoundThroughThePathList) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("bin"));
  WriteBytes(dir.File("bin/planedt"), "#!/bin/sh\n");
  std::filesystem::permissions(dir.File("bin/planedt"), std::filesystem::perms::owner_all);
  std::string oldPath = std::getenv("PATH");
  // The first directory does not exist, so the search has to go on to the second.
  setenv("PATH", (dir.File("nothing") + ":" + dir.File("bin")).c_str(), 1);
  char name[] = "planedt";
  char missing[] = "not-there";
  char* found[] = {name};
  char* notFound[] = {missing};
  std::string beside = SchedulePathFromArguments(1, found);
  std::string inCurrentDirectory = SchedulePathFromArguments(1, notFound);
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(beside, std::filesystem::canonical(dir.File("bin")).string() + "/yotei.dat");
  // A name found nowhere in the list falls back to the current directory.
  EXPECT_EQ(inCurrentDirectory, std::filesystem::current_path().string() + "/yotei.dat");
}

// A paste on the list and on the form's choices does nothing; in the form's text it is typed.
TEST_F(EditorTest, APasteIsTypedOnlyIntoTheTextOfTheForm) {
  WriteBytes(path, Lines(0, 2));
  // Typed as keys, these bytes would start commands and confirm with a return; between the paste
  // marks they must do nothing here.
  PushTerminalInput("\x1b[200~ad\r\x1b[201~");
  PushKey('a');
  PushTerminalInput("\x1b[200~i\r\x1b[201~");
  PushKeys({KC_DOWN, KC_DOWN, KC_DOWN, KC_RIGHT, KC_RIGHT});   // weekday mon
  for (int k = 0; k < 5; ++k) PushKey(KC_DOWN);
  // The return inside the paste becomes a space and does not leave the field, which gives "gym
  // 1q".
  PushTerminalInput("\x1b[200~gym\r1q\x1b[201~");
  PushKeys({KC_DOWN, KC_RETURN, KC_RETURN});
  RunUntilKeysRunOut();
  EXPECT_EQ(ReadBytes(path), "mon,gym 1q\r\n" + Lines(0, 2));
}

}  // namespace

namespace {

struct RowClickCase {
  const char* story;
  // Screen position, with lines up to 25, whereas `marked` counts list rows from 0. The stories
  // count rows from 1, so "row 5" is marked 4.
  int column, row;
  int marked;   // the row the cursor stands on after the click
};

TEST_F(EditorTest, AClickOnAnEntrysFramesMovesTheCursorThere) {
  const RowClickCase cases[] = {
      {"the text of row 3", 20, 14, 2},
      {"the date box of row 5", 3, 22, 4},
      {"the far corner of row 5's text frame", 80, 24, 4},
      {"the top line of row 2's date frame", 44, 9, 1},
      {"beside row 5's date frame, above its text frame", 60, 21, 0},
      {"the title box", 30, 2, 0},
      {"the command bar between two items", 11, 25, 0},
  };
  for (const RowClickCase& c : cases) {
    StartHeadless();
    WriteBytes(path, Lines(0, 9));
    PushClick(c.column, c.row);
    RunUntilKeysRunOut();
    // Checks all five rows, so a mark left behind on the old row fails as well.
    for (int row = 0; row < 5; ++row) EXPECT_EQ(Marked(row), row == c.marked) << c.story << ", row " << row;
    EXPECT_EQ(ReadBytes(path), Lines(0, 9)) << c.story;
  }
}

TEST_F(EditorTest, ADoubleClickOnAnEntryEditsItAndTwoSlowClicksDoNot) {
  WriteBytes(path, Lines(0, 4));
  PushClick(20, 14);
  // The second press comes with no idle step between, and the form opens on the press without
  // waiting for a release.
  PushPress(20, 14);
  RunUntilKeysRunOut();
  EXPECT_EQ(ScreenText(23, 3, 7), "line2") << "the entry form on the clicked entry";

  StartHeadless();
  PushClick(20, 14);
  // The pause parts the two clicks, so each one only places the cursor.
  PushIdle(1);
  PushClick(20, 14);
  RunUntilKeysRunOut();
  EXPECT_TRUE(Marked(2));
  EXPECT_EQ(Text(2), Padded("line2", 66)) << "still the list";
}

TEST_F(EditorTest, TheWheelOverTheListMovesAsTheArrowKeys) {
  WriteBytes(path, Lines(0, 9));
  // Four steps take the cursor to row 4 and the other two scroll the list, which puts line2 on
  // top.
  for (int k = 0; k < 6; ++k) PushWheel(MOUSE_WHEEL_DOWN, 20, 14);
  PushWheel(MOUSE_WHEEL_UP, 3, 6);
  PushWheel(MOUSE_WHEEL_DOWN, 30, 2);     // the title box
  PushWheel(MOUSE_WHEEL_DOWN, 30, 25);    // the command bar
  RunUntilKeysRunOut();
  EXPECT_EQ(Text(0), Padded("line2", 66));
  // Row 3 comes from the one step up; the turns over the title box and the command bar count for
  // nothing.
  EXPECT_TRUE(Marked(3));
}

TEST_F(EditorTest, AClickOnACommandBarItemRunsItWithItsQuestion) {
  WriteBytes(path, Lines(0, 2));
  PushClick(20, 10);      // the cursor to line1
  // The item is eight columns wide, 33 to 40, and this run and the next one click its two ends.
  PushClick(40, 25);      // the last column of " d.削除 "
  RunUntilKeysRunOut();
  EXPECT_NE(ScreenRowUtf8(25).find("削除します"), std::string::npos) << "the question is asked";
  PushClick(20, 10);
  PushClick(33, 25);
  PushKey(KC_RETURN);
  PushClick(23, 25);      // copy, answered no
  PushKey(KC_ESC);
  RunUntilKeysRunOut();
  // line1 is gone by the confirmed delete, and the refused copy has added nothing.
  EXPECT_EQ(ReadBytes(path), "mon,line0\r\nmon,line2\r\n");
  PushClick(3, 25);       // add: the entry form opens
  RunUntilKeysRunOut();
  EXPECT_NE(ScreenRowUtf8(8).find("日"), std::string::npos);
}

}  // namespace
