// Reading the schedule file in pieces with CR LF as one line end, and writing "\n" as CR LF.
#include "machine/dos_text.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/temp_dir.h"

namespace {

// Writes the bytes as they are into a fresh directory and collects what the reader makes of them.
// The limit counts text only: a line end directly after a full piece is added to it, so a piece
// can hold limit + 1 characters.
std::vector<std::string> PiecesOf(const std::string& bytes, size_t limit) {
  TempDir dir;
  WriteBytes(dir.File("f"), bytes);
  std::vector<std::string> pieces;
  EXPECT_TRUE(ReadAllPieces(dir.File("f"), limit, pieces));
  return pieces;
}

using Pieces = std::vector<std::string>;

TEST(TextFile, CrLfAndALoneLfEachEndALineAndALoneCrStaysText) {
  EXPECT_EQ(PiecesOf("mon,a\r\ntue,b\nwed,c\r", 99), (Pieces{"mon,a\n", "tue,b\n", "wed,c\r"}));
  // Of the two CRs before the LF only the second belongs to the line end; the first stays as text.
  EXPECT_EQ(PiecesOf("a\rb\r\r\n", 99), (Pieces{"a\rb\r\n"}));
}

TEST(TextFile, ALastLineWithoutLineEndIsReadWithoutOne) {
  EXPECT_EQ(PiecesOf("fri,x\r\nsat,y", 99), (Pieces{"fri,x\n", "sat,y"}));
  // An empty file gives no piece at all, not one empty piece.
  EXPECT_TRUE(PiecesOf("", 99).empty());
}

TEST(TextFile, ALongLineComesInPiecesAndAPieceTakesTheLineEndRightAfterIt) {
  EXPECT_EQ(PiecesOf("abcdefg\r\n", 3), (Pieces{"abc", "def", "g\n"}));
  // Here the CR LF follows exactly when "def" is full, so it comes along as a fourth character
  // instead of as a lone "\n" piece.
  EXPECT_EQ(PiecesOf("abcdef\r\nxy\r\n", 3), (Pieces{"abc", "def\n", "xy\n"}));
  EXPECT_EQ(PiecesOf(std::string(99, 'x') + "\r\n", 99), (Pieces{std::string(99, 'x') + "\n"}));
  // 120 characters split into 99 and 21, and the second piece takes the line end, so there is no
  // third.
  EXPECT_EQ(PiecesOf(std::string(120, 'x') + "\r\n", 99).size(), 2u);
}

TEST(TextFile, AFileThatCannotBeOpenedOrReadIsReportedAsSuch) {
  TempDir dir;
  std::vector<std::string> pieces;
  EXPECT_FALSE(ReadAllPieces(dir.File("missing"), 99, pieces));
  EXPECT_FALSE(ReadAllPieces(dir.path, 99, pieces));   // a directory opens but cannot be read
}

TEST(TextFile, TheFirstCtrlZEndsTheTextWhereverItStands) {
  // Where a hex digit follows the mark, the literal is split ("\x1A" "b"), because the escape
  // would otherwise take the "b" in as well.
  const struct {
    const char* story;
    std::string bytes;
    Pieces pieces;
  } cases[] = {
      {"after the last line end", "mon,a\r\n\x1A", {"mon,a\n"}},
      {"right after the last text", "mon,a\r\ntue,b\x1A", {"mon,a\n", "tue,b"}},
      {"alone in the file", "\x1A", {}},
      {"inside a line: the text ends there", "mon,a\x1A" "b\r\n", {"mon,a"}},
      {"before the last line, which is then no text", "\x1A\r\nmon,a", {}},
      {"two at the end: the first ends the text", "mon,a\x1A\x1A", {"mon,a"}},
      {"after a line, before another", "mon,a\r\n\x1Atue,b\r\n", {"mon,a\n"}},
  };
  for (const auto& c : cases) EXPECT_EQ(PiecesOf(c.bytes, 99), c.pieces) << c.story;
  TempDir dir;
  dir.Write("f", "[Program]\r\nTitle[0]=x\r\n\x1A");
  std::vector<TextLine> lines;
  ASSERT_TRUE(ReadTextLines(dir.File("f"), lines));
  ASSERT_EQ(lines.size(), 2u) << "whole lines use the same reader";
  EXPECT_EQ(lines[1].text, "Title[0]=x");
}

TEST(TextFile, WritingTurnsEveryLineEndIntoCrLf) {
  std::string out = "x";
  // The text is appended, so the "x" stays in front. Each "\n" gets its own CR, which keeps the
  // empty line, while a lone CR is copied unchanged.
  AppendCrLfText(out, "mon,a\n\nb\rc");
  EXPECT_EQ(out, "xmon,a\r\n\r\nb\rc");
}

}  // namespace

namespace {

TEST(TextFile, WholeLinesLoseTheirLineEndAndKeepAnyLength) {
  TempDir dir;
  std::string longLine(5000, 'q');
  dir.Write("f", "a\r\n" + longLine + "\r\nb\r\r\nlast");
  std::vector<TextLine> lines;
  ASSERT_TRUE(ReadTextLines(dir.File("f"), lines));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, "a");
  EXPECT_EQ(lines[1].text, longLine);
  EXPECT_EQ(lines[2].text, "b\r");
  // The text never carries its line end, so this flag is what tells a finished last line from an
  // unfinished one.
  EXPECT_TRUE(lines[2].ended);
  EXPECT_EQ(lines[3].text, "last");
  EXPECT_FALSE(lines[3].ended);
  EXPECT_FALSE(ReadTextLines(dir.File("missing"), lines));
  EXPECT_FALSE(ReadTextLines(dir.path, lines));
}

}  // namespace

namespace {

// Bytes where CR, LF and text come in every order, so that every kind of line end is met.
std::string RandomText(std::mt19937& random) {
  // Lengths run from 0 to 59, so empty files are met too.
  std::string bytes(random() % 60, 'a');
  // The literal has eight characters, with LF in it twice; the index stops at 7 and so never
  // reaches the closing NUL.
  for (char& c : bytes) c = "ab,\r\n\n\x81\x1A"[random() % 8];
  return bytes;
}

TEST(TextFile, LinesInMemoryAreTheLinesTheReaderGives) {
  // A fixed seed gives the same texts in every run, so a round number in a failure message can be
  // reproduced.
  std::mt19937 random(1996);
  TempDir dir;
  for (int round = 0; round < 2000; ++round) {
    std::string bytes = RandomText(random);
    dir.Write("f", bytes);
    std::vector<std::string> pieces;
    ASSERT_TRUE(ReadAllPieces(dir.File("f"), WHOLE_LINE, pieces));
    std::vector<std::string> lines;
    // Holds 0 and then the position after each line, the form IndexTextLines gives; for an empty
    // text it stays {0}.
    std::vector<uint64_t> starts{0};
    // The in-memory walk has to stop at the first Ctrl-Z as the file readers do, so the view is
    // cut there before any line is taken.
    std::string_view text(bytes.data(), TextLength(bytes));
    for (size_t at = 0; at < text.size();) {
      TextSpan line = NextTextLine(text, at);
      // The span leaves the line end out, so "\n" is put back to match the pieces. For "a\r\n" the
      // start is 0, the length 1 and next 3.
      lines.push_back(std::string(text.substr(line.start, line.length)) + (line.ended ? "\n" : ""));
      at = line.next;
      starts.push_back(at);
    }
    EXPECT_EQ(lines, pieces) << round;
    std::vector<uint64_t> indexed;
    ASSERT_TRUE(IndexTextLines(dir.File("f"), indexed));
    EXPECT_EQ(indexed, starts) << round;
    std::string whole;
    ASSERT_TRUE(ReadFileBytes(dir.File("f"), whole));
    // Unlike the line readers, this one returns the bytes behind a Ctrl-Z and leaves CR LF alone.
    EXPECT_EQ(whole, bytes);
  }
}

TEST(TextFile, TheIndexHasTheStartOfEveryLineAndTheFilesLength) {
  // The last number is where the text ends, so there is one more number than lines: "a\r\nbc\r\n"
  // has lines at 0 and 3 and ends at 7.
  const struct { std::string bytes; std::vector<uint64_t> starts; } kCases[] = {
      {"", {0}},
      {"a\r\nbc\r\n", {0, 3, 7}},
      {"a\nbc", {0, 2, 4}},
      {"\r\n\r\n", {0, 2, 4}},
      {"a\rb\r", {0, 4}},
      {"a\r\nb\x1A", {0, 3, 4}},   // a DOS end-of-file mark at the end is no part of the text
      {"a\r\n\x1A", {0, 3}},
      {"\x1A", {0}},
      {"a\x1A\r\n", {0, 1}},   // the first mark ends the text wherever it stands
      {"a\r\n\x1A" "b\r\nc", {0, 3}},
      {std::string(70000, 'x') + "\x1A\r\ny", {0, 70000}},   // in a later read chunk
      {std::string(3 << 20, 'x') + "\r\ny", {0, (3u << 20) + 2, (3u << 20) + 3}},   // across read chunks
  };
  TempDir dir;
  for (const auto& c : kCases) {
    dir.Write("f", c.bytes);
    std::vector<uint64_t> starts;
    ASSERT_TRUE(IndexTextLines(dir.File("f"), starts));
    // Only the first ten bytes are shown, since some cases are very long.
    EXPECT_EQ(starts, c.starts) << c.bytes.substr(0, 10);
  }
  std::vector<uint64_t> starts;
  EXPECT_FALSE(IndexTextLines(dir.File("missing"), starts));
  EXPECT_FALSE(IndexTextLines(dir.path, starts));
  std::string bytes;
  EXPECT_FALSE(ReadFileBytes(dir.path, bytes));
  dir.Write("f", "0123456789");
  ASSERT_TRUE(ReadFileRange(dir.File("f"), 7, 10, bytes));
  EXPECT_EQ(bytes, "789");
  // A range starting behind the end succeeds with no bytes, and the "789" of the call before is
  // replaced.
  ASSERT_TRUE(ReadFileRange(dir.File("f"), 20, 10, bytes));
  EXPECT_EQ(bytes, "");
}

}  // namespace
