// The find's match rule (entry texts only, whole characters only), the find of the next line
// through the list's index (round the end, across the pieces it reads) and the position that
// shows the line found.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "machine/dos_text.h"
#include "machine/sjis.h"
#include "planedt/find_prompt.h"
#include "schedule_file/line_find.h"
#include "tests/case_names.h"
#include "tests/temp_dir.h"

namespace {

struct MatchCase {
  const char* what;
  const char* line;     // UTF-8, converted to Shift-JIS
  const char* needle;
  bool found;
};

void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.what; }

class LineMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(LineMatch, FindsTheTextInTheEntryTextOnlyOnWholeCharacters) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(LineTextContains(Utf8ToSjis(c.line), Utf8ToSjis(c.needle)), c.found) << c.line << " / " << c.needle;
}

// "A" is the second byte of "ア" (83 41) and "\" that of "ソ" (83 5C) in Shift-JIS.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineMatch,
    testing::Values(MatchCase{"ASCII in the text", "wed,Aさん", "A", true},
                    MatchCase{"not the second byte of a double-byte character", "mon,アイス", "A", false},
                    MatchCase{"not the backslash in ソ", "tue,ソフト", "\\", false},
                    MatchCase{"a double-byte text", "tue,ソフト", "フト", true},
                    MatchCase{"after a false hit in the same text", "mon,アA", "A", true},
                    MatchCase{"not in the date part", "mon@10:00,x", "10", false},
                    MatchCase{"not across the first comma", "mon,x", "n,x", false},
                    MatchCase{"later commas are text", "fri,a,b", ",b", true},
                    MatchCase{"not into the line end", "fri,ab\r\n", "b\r", false},
                    MatchCase{"at the end before the line end", "fri,ab\n", "ab", true},
                    MatchCase{"a line without a comma has no text", "no comma", "comma", false},
                    MatchCase{"an empty needle", "fri,ab", "", false}), CaseName());

class LineFindInFile : public testing::Test {
 protected:
  TempDir dir;
  std::string path = dir.path + "yotei.dat";
  std::vector<uint64_t> starts;

  void Write(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += Utf8ToSjis(line) + "\r\n";
    WriteBytes(path, bytes);
    ASSERT_TRUE(IndexTextLines(path, starts));
  }
  int Find(int from, const char* needle) { return FindLineAfter(path, starts, from, Utf8ToSjis(needle)); }
};

TEST_F(LineFindInFile, GoesOnAfterTheCursorRoundTheEndAndEndsOnTheCursorsLine) {
  Write({"mon,会議", "tue,ゴミ", "wed,会議室", "thu,アイス", "fri,練習"});
  EXPECT_EQ(Find(0, "会議"), 2);
  EXPECT_EQ(Find(2, "会議"), 0);       // round the end to the start
  EXPECT_EQ(Find(4, "練習"), 4);       // only the cursor's own line holds it: found last
  EXPECT_EQ(Find(1, "A"), NOT_FOUND);  // the only byte match is inside ア
  EXPECT_EQ(Find(0, "ない"), NOT_FOUND);
  EXPECT_EQ(Find(9, "ゴミ"), 1);       // a cursor past the last line starts from the top
}

TEST_F(LineFindInFile, AFalseHitDoesNotHideALaterMatchAndPiecesJoinWithoutALoss) {
  // About 3.5 MB: the file is read in several pieces; the lines found lie in later ones.
  std::vector<std::string> lines(100000, "mon,アイスクリームとコーヒーの会 A");
  for (std::string& line : lines) line.resize(line.size() - 2);   // no real "A" in them
  lines[60000] = "tue,アA";
  lines[99999] = "wed,最後の行";
  Write(lines);
  EXPECT_EQ(Find(0, "A"), 60000);
  EXPECT_EQ(Find(60000, "最後"), 99999);
  EXPECT_EQ(Find(99999, "A"), 60000);
  std::vector<uint64_t> none(1, 0);
  EXPECT_EQ(FindLineAfter(path, none, 0, "A"), NOT_FOUND);
}

struct ShowCase {
  const char* what;
  ListPosition current;
  int line;
  int lineCount;
  ListPosition expected;
};

void PrintTo(const ShowCase& c, std::ostream* out) { *out << c.what; }

class FoundLinePosition : public testing::TestWithParam<ShowCase> {};

TEST_P(FoundLinePosition, PutsTheCursorOnTheLineFound) {
  const ShowCase& c = GetParam();
  ListPosition p = PositionShowing(c.current, c.line, c.lineCount);
  EXPECT_EQ(EntryIndex(p), c.line);
  EXPECT_EQ(p.block, c.expected.block);
  EXPECT_EQ(p.top, c.expected.top);
  EXPECT_EQ(p.cursor, c.expected.cursor);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoundLinePosition,
    testing::Values(ShowCase{"on a row shown the cursor alone moves", {0, 10, 1}, 13, 3000, {0, 10, 3}},
                    ShowCase{"further down it comes to the top row", {0, 10, 1}, 1234, 3000, {24, 34, 0}},
                    ShowCase{"above the rows too", {24, 34, 4}, 7, 3000, {0, 7, 0}},
                    ShowCase{"near the end the last row stays on the last line", {0, 0, 0}, 2998, 3000, {59, 45, 3}},
                    ShowCase{"a file of fewer than five lines", {0, 0, 0}, 2, 3, {0, 0, 2}}), CaseName());

}  // namespace
