// The order of schedule lines, the sort of the file against a literal run of bubble passes over it,
// and the sort command's question, busy box and failure.
#include "planedt/sort_schedule.h"

#include <gtest/gtest.h>

#include <random>

#include "machine/headless.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "schedule_file/temp_rewrite.h"
#include "tests/faults/fault_env.h"
#include "tests/temp_dir.h"

namespace {

// The sort under test and the reference comparison both get this year, so the two sides order
// lines by the same rule.
constexpr int kYear = 1997;

// Every line gets a CR LF, the last one too, so cases about a missing last line end have to spell
// out their bytes instead of using this.
std::string Disk(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// Each call works in a directory of its own, so thousands of random rounds cannot affect one
// another. Besides returning the sorted bytes, it checks on each call that the rewrite reported OK
// and left no temporary file behind.
std::string SortedFile(const std::string& content) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  WriteBytes(path, content);
  EXPECT_EQ(SortScheduleFile(path, kYear), RewriteResult::OK);
  EXPECT_FALSE(dir.HasFileStartingWith("yotei.tmp"));
  return ReadBytes(path);
}

TEST(SortSchedule, TheExamplesComeOutInTheirOrder) {
  // Taken together, the rows put dates with a year before month/day dates, those before a **
  // month, and weekdays after them. Within one weekday a line without a time comes first, then
  // single start times, then the range. Blank lines sink to the end.
  const struct { std::vector<std::string> before, after; } kCases[] = {
      {{"wed,x", "1997/03/05,y", "**/01,z", "01/01,w"}, {"1997/03/05,y", "01/01,w", "**/01,z", "wed,x"}},
      {{"mon@09:00,a", "mon,b", "mon@08:00-10:00,c", "mon@07:00,d"},
       {"mon,b", "mon@07:00,d", "mon@09:00,a", "mon@08:00-10:00,c"}},
      {{"1998/01/20,later", "1997/12/01,earlier"}, {"1997/12/01,earlier", "1998/01/20,later"}},
      {{"fri@10:00-11:00,a", "fri@10:00-09:00,b"}, {"fri@10:00-11:00,a", "fri@10:00-09:00,b"}},
      {{"#1997/05/01,b", "1997/04/01,a"}, {"1997/04/01,a", "#1997/05/01,b"}},
      {{"sun,b", "xyz,a"}, {"xyz,a", "sun,b"}},
      {{"03/01,md", "1997/3/5,x", "1997/03/05,y"}, {"1997/03/05,y", "1997/3/5,x", "03/01,md"}},
      {{"", "mon,a", "", "tue,b"}, {"mon,a", "tue,b", "", ""}},
      {{"1997/**/05,x", "1997/12/31,y"}, {"1997/12/31,y", "1997/**/05,x"}},
      {{"sat,a", "SUN,b"}, {"SUN,b", "sat,a"}},
  };
  for (const auto& c : kCases) EXPECT_EQ(SortedFile(Disk(c.before)), Disk(c.after)) << c.before[0];
}

TEST(SortSchedule, AnEmptyFileAndAOneLineFileStayAsTheyAre) {
  // Nothing moves in these three files, so the bytes must come back untouched: the last one is not
  // given the line end it lacks.
  EXPECT_EQ(SortedFile(""), "");
  EXPECT_EQ(SortedFile("mon,a\r\n"), "mon,a\r\n");
  EXPECT_EQ(SortedFile("mon,a"), "mon,a");
}

TEST(SortSchedule, ALastLineWithoutLineEndGetsOneWhenItMovesUp) {
  // The year line moves above "wed,x" and needs a CR LF, or the two would run together. In the
  // second file the order already holds, so the open last line stays open.
  EXPECT_EQ(SortedFile("wed,x\r\n1997/03/05,y"), "1997/03/05,y\r\nwed,x\r\n");
  EXPECT_EQ(SortedFile("1997/03/05,y\r\nwed,x"), "1997/03/05,y\r\nwed,x");
}

TEST(SortSchedule, ALastLineThatGetsItsLineEndCanChangeItsPlaceAgain) {
  // Without a comma the line end belongs to the time text, which then sorts after a start time.
  std::string longLine = "mon@23:30," + std::string(130, 'L');
  // "mon@09:00" first moves above 23:30 and gains a line end. Its time text is then "09:00" plus
  // that line end, which sorts after 23:30, so it goes back down and keeps the line end it gained.
  EXPECT_EQ(SortedFile(longLine + "\r\nmon@09:00"), longLine + "\r\nmon@09:00\r\n");
}

TEST(SortSchedule, ADosEndOfFileMarkIsNoPartOfTheLastLine) {
  // A closing 0x1A is dropped whether it follows a line end or the text itself. In the third file
  // it stands inside the text and is kept as an ordinary byte.
  EXPECT_EQ(SortedFile("wed,x\r\n1997/03/05,y\r\n\x1A"), "1997/03/05,y\r\nwed,x\r\n");
  EXPECT_EQ(SortedFile("wed,x\r\n1997/03/05,y\x1A"), "1997/03/05,y\r\nwed,x\r\n");
  EXPECT_EQ(SortedFile("1997/03/05,y\r\nwed,\x1Ax"), "1997/03/05,y\r\nwed,\x1Ax");
}

TEST(SortSchedule, LongLinesMoveWholeAndTheFileKeepsItsLastLineEnd) {
  std::string late = "1997/05/01," + std::string(200, 'a') + "mon,x";
  std::string early = "1997/04/01," + std::string(150, 'b');
  EXPECT_EQ(SortedFile(late + "\r\n" + early + "\r\nwed,c\r\n"), early + "\r\n" + late + "\r\nwed,c\r\n");
  EXPECT_EQ(SortedFile("wed,c\r\n" + late + "\r\n"), late + "\r\nwed,c\r\n");
}

// The sort as the passes over the file do it, each pass reading the file anew in pieces of at most
// `limit` bytes and writing it back.
std::vector<std::string> ReferencePieces(const std::string& disk, size_t limit) {
  std::string text;
  // CR LF becomes one byte here, so a line end counts once towards the limit. A CR without LF
  // stays as text, and a lone LF also counts as a line end.
  for (size_t k = 0; k < disk.size(); ++k) {
    if (disk[k] == '\r' && k + 1 < disk.size() && disk[k + 1] == '\n') {
      text += '\n';
      ++k;
    } else {
      text += disk[k];
    }
  }
  std::vector<std::string> pieces;
  std::string piece;
  for (size_t k = 0; k < text.size(); ++k) {
    piece += text[k];
    if (text[k] != '\n' && piece.size() < limit) continue;
    // A line end right after a full piece joins that piece, which may then be limit + 1 bytes
    // long. Without this, a line of exactly 127 bytes would leave a blank line behind it.
    if (text[k] != '\n' && k + 1 < text.size() && text[k + 1] == '\n') piece += text[++k];
    pieces.push_back(piece);
    piece.clear();
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

// Lone LFs in the input come out as CR LF, because the pieces no longer tell the two apart.
std::string OnDisk(const std::string& text) {
  std::string disk;
  for (char c : text) disk += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return disk;
}

std::string Ended(const std::string& piece) { return piece.empty() || piece.back() != '\n' ? piece + "\n" : piece; }

std::string BubblePassReference(std::string disk, size_t limit) {
  // The cap turns an order that never settles into a test failure instead of a hang.
  for (int pass = 0; pass < 10000; ++pass) {
    std::vector<std::string> pieces = ReferencePieces(disk, limit);
    if (pieces.empty()) return disk;
    std::string out;
    bool exchanged = false;
    std::string pending = pieces[0];
    for (size_t k = 1; k < pieces.size(); ++k) {
      // A true result sends the later piece out first, while pending is carried on down the file.
      // On false, pending is written and the later piece takes over, so pieces that compare equal
      // keep their order.
      if (ScheduleLineBefore(pending, pieces[k], kYear)) {
        out += Ended(pieces[k]);
        exchanged = true;
      } else {
        out += Ended(pending);
        pending = pieces[k];
      }
    }
    // The last piece is written without Ended, so a file whose last line stays last keeps its
    // missing line end.
    out += pending;
    disk = OnDisk(out);
    if (!exchanged) return disk;
  }
  ADD_FAILURE() << "the passes did not end";
  return disk;
}

// Lines of every kind, with few distinct values so that equal keys are common.
std::string RandomLine(std::mt19937& random, bool shortOnly) {
  auto pick = [&](std::initializer_list<const char*> options) {
    return std::string(options.begin()[random() % options.size()]);
  };
  auto time = [&]() { return pick({"09", "10", "9", "23"}) + ":" + pick({"00", "30", "5"}); };
  std::string date;
  // Values 8 to 11 leave the date empty, so about a third of the lines start with a time, a comma
  // or nothing at all.
  switch (random() % 12) {
    case 0: case 1: date = pick({"1996", "1997", "1998", "abcd"}) + "/" + pick({"01", "03", "12", "**", "3"}) + "/" + pick({"01", "05", "31", "5"}); break;
    case 2: case 3: date = pick({"01", "03", "**", "ab"}) + "/" + pick({"01", "05", "31", "x1"}); break;
    case 4: case 5: date = pick({"sun", "mon", "SAT", "xyz", "fri"}); break;
    case 6: date = pick({"", "x", "#", "1997/03/05@10:00@x"}); break;
    case 7: date = std::string(random() % 200 + 100, static_cast<char>('a' + random() % 3)); break;
    default: break;
  }
  if (random() % 3 == 0) date += "@" + time();
  if (random() % 4 == 0) date += "-" + time();
  if (random() % 5 == 0) date = "#" + date;
  std::string line;
  switch (random() % 8) {
    case 0: line = date; break;                                  // no comma: the line end joins the date part
    case 1: line = ""; break;                                    // blank line
    case 2: line = date + "," + std::string(120 + random() % 60, 'L'); break;   // text past a piece of 127
    case 3: line = date + "," + std::string(127 - std::min<size_t>(date.size() + 1, 127), 'E'); break;   // exactly 127
    // With the date "mon" this is 3 + 1 + 123 = 127 bytes. For dates of 127 bytes or more, min
    // keeps the subtraction at zero instead of letting it wrap round.
    default: line = date + "," + pick({"a", "b,c", "\x89\xEF\x8B\x63", "r\rr", ""}); break;
  }
  // 126 bytes plus the line end fill a piece of 127 exactly, so no short line is ever split.
  return shortOnly ? line.substr(0, 126) : line;
}

std::string RandomFile(std::mt19937& random, int maxLines, bool shortOnly) {
  std::string disk;
  // The count runs from 0 to maxLines - 1, so empty files occur too; maxLines must not be 0.
  int lines = random() % maxLines;
  for (int k = 0; k < lines; ++k) {
    disk += RandomLine(random, shortOnly);
    bool last = k + 1 == lines;
    // About one file in three ends without a line end, and about one line end in six is a bare LF.
    if (!(last && random() % 3 == 0)) disk += random() % 6 == 0 ? "\n" : "\r\n";
  }
  return disk;
}

// On files of lines shorter than 127 bytes the passes over pieces of 127 bytes saw whole lines:
// the sort gives those files exactly as before.
TEST(SortSchedule, OnShortLinesTheSortGivesExactlyTheFileThatPassesOverPiecesOf127BytesGive) {
  // The fixed seed repeats the same files on each run, so the round number in a failure message is
  // enough to find the case again.
  std::mt19937 random(19970305);
  for (int round = 0; round < 3000; ++round) {
    std::string disk = RandomFile(random, round % 3 == 0 ? 30 : 6, true);
    ASSERT_EQ(SortedFile(disk), BubblePassReference(disk, 127)) << "round " << round << "\n" << disk;
  }
}

TEST(SortSchedule, TheSortGivesExactlyTheFileThatPassesOverWholeLinesGive) {
  std::mt19937 random(19970306);
  for (int round = 0; round < 3000; ++round) {
    std::string disk = RandomFile(random, round % 3 == 0 ? 30 : 6, false);
    // With npos as the limit, pieces break only at line ends, so long lines are compared and moved
    // whole.
    ASSERT_EQ(SortedFile(disk), BubblePassReference(disk, std::string::npos)) << "round " << round << "\n" << disk;
  }
}

// Moved up before the greatest line, the last line becomes equal to it with its line end: the passes
// that follow leave the two as they are.
TEST(SortSchedule, ALastLineThatBecomesEqualToTheGreatestLineStaysBeforeIt) {
  const struct { std::string before, after; } kCases[] = {
      {"mon@ab:cde,P\r\nmon@09:00", "mon@09:00\r\nmon@ab:cde,P\r\n"},
      {"mon@xy:zzz,Q\r\nsun,a\r\nmon@ab:cde,P\r\nmon@09:00", "sun,a\r\nmon@xy:zzz,Q\r\nmon@09:00\r\nmon@ab:cde,P\r\n"},
      {"mon@ab:cde,P\r\nsun,a\r\nmon@xy:zzz,Q\r\ntue,b\r\nmon@09:00", "sun,a\r\nmon@ab:cde,P\r\nmon@xy:zzz,Q\r\nmon@09:00\r\ntue,b\r\n"},
      {"tue,b\r\nmon@ab:cde,P\r\nmon@09:00", "mon@ab:cde,P\r\nmon@09:00\r\ntue,b\r\n"},
  };
  // The reference runs on the same literals, which ties the expected bytes to the passes as well
  // as to the sort.
  for (const auto& c : kCases) {
    EXPECT_EQ(SortedFile(c.before), c.after) << c.before;
    EXPECT_EQ(BubblePassReference(c.before, std::string::npos), c.after) << c.before;
  }
}

TEST(SortSchedule, TheSortIsDoneOnlyAfterRETURN) {
  StartHeadless();
  SetFakeTime(1997, 3, 10, 9, 0, 0);
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  WriteBytes(path, "wed,x\r\n01/01,w\r\n");
  // Keys are queued before the call that reads them, one for each question.
  PushKey(KC_ESC);
  EXPECT_EQ(SortSchedule(path), ListChange::KEPT);
  PushKey(KC_SPACE);
  EXPECT_EQ(SortSchedule(path), ListChange::KEPT);
  EXPECT_EQ(ReadBytes(path), "wed,x\r\n01/01,w\r\n");
  PushKey(KC_RETURN);
  EXPECT_EQ(SortSchedule(path), ListChange::REWRITTEN);
  EXPECT_EQ(ReadBytes(path), "01/01,w\r\nwed,x\r\n");
}

TEST(SortSchedule, TheBusyBoxIsTakenAwayAndTheCommandBarIsBack) {
  StartHeadless();
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  WriteBytes(path, "wed,x\r\n");
  std::string before = ScreenRow(9);
  PushKey(KC_RETURN);
  // One line has nothing to reorder, yet a confirmed sort still reports REWRITTEN.
  EXPECT_EQ(SortSchedule(path), ListChange::REWRITTEN);
  EXPECT_EQ(ScreenRow(9), before);
  EXPECT_NE(ScreenRowUtf8(25).find("s.ソート"), std::string::npos);
}

TEST(SortSchedule, ASortThatCannotWriteTellsSoAndLeavesTheFile) {
  StartHeadless();
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  WriteBytes(path, "wed,x\r\n01/01,w\r\n");
  // A disk too full for the sorted file.
  FullDisk disk(8);
  // This key answers the question and leaves none for the message that follows.
  PushKey(KC_RETURN);
  // The message waits for a key; the script has none left, so the screen can be read there.
  EXPECT_THROW(SortSchedule(path), ScriptExhausted);
  EXPECT_NE(ScreenRowUtf8(25).find("ファイルに書き込めませんでした。"), std::string::npos);
  EXPECT_EQ(ReadBytes(path), "wed,x\r\n01/01,w\r\n");
  // Now SPACE dismisses the message, so the call returns: a confirmed sort that could not write
  // reports KEPT.
  PushKeys({KC_RETURN, KC_SPACE});
  EXPECT_EQ(SortSchedule(path), ListChange::KEPT);
  EXPECT_EQ(ReadBytes(path), "wed,x\r\n01/01,w\r\n");
}

}  // namespace
