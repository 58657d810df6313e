// Reading the schedule file in pieces with CR LF as one line end, and writing "\n" as CR LF.
#include "planedt/text_file.h"

#include <gtest/gtest.h>

#include "planedt_files.h"

namespace {

std::vector<std::string> PiecesOf(const std::string& bytes, size_t limit) {
  TempDir dir;
  WriteBytes(dir.File("f"), bytes);
  std::vector<std::string> pieces;
  EXPECT_EQ(ReadAllPieces(dir.File("f"), limit, pieces), 0);
  return pieces;
}

using Pieces = std::vector<std::string>;

TEST(TextFile, CrLfAndALoneLfEachEndALineAndALoneCrStaysText) {
  EXPECT_EQ(PiecesOf("mon,a\r\ntue,b\nwed,c\r", 99), (Pieces{"mon,a\n", "tue,b\n", "wed,c\r"}));
  EXPECT_EQ(PiecesOf("a\rb\r\r\n", 99), (Pieces{"a\rb\r\n"}));
}

TEST(TextFile, ALastLineWithoutLineEndIsReadWithoutOne) {
  EXPECT_EQ(PiecesOf("fri,x\r\nsat,y", 99), (Pieces{"fri,x\n", "sat,y"}));
  EXPECT_TRUE(PiecesOf("", 99).empty());
}

TEST(TextFile, ALongLineComesInPiecesAndAPieceTakesTheLineEndRightAfterIt) {
  EXPECT_EQ(PiecesOf("abcdefg\r\n", 3), (Pieces{"abc", "def", "g\n"}));
  EXPECT_EQ(PiecesOf("abcdef\r\nxy\r\n", 3), (Pieces{"abc", "def\n", "xy\n"}));
  EXPECT_EQ(PiecesOf(std::string(99, 'x') + "\r\n", 99), (Pieces{std::string(99, 'x') + "\n"}));
  EXPECT_EQ(PiecesOf(std::string(120, 'x') + "\r\n", 99).size(), 2u);
}

TEST(TextFile, AFileThatCannotBeOpenedOrReadIsReportedAsSuch) {
  TempDir dir;
  std::vector<std::string> pieces;
  EXPECT_EQ(ReadAllPieces(dir.File("missing"), 99, pieces), 1);
  EXPECT_EQ(ReadAllPieces(dir.path.string(), 99, pieces), 1);   // a directory opens but cannot be read
}

TEST(TextFile, WritingTurnsEveryLineEndIntoCrLf) {
  TempDir dir;
  std::FILE* file = std::fopen(dir.File("out").c_str(), "wb");
  ASSERT_TRUE(WriteCrLfText(file, "mon,a\n\nb\rc"));
  std::fclose(file);
  EXPECT_EQ(ReadBytes(dir.File("out")), "mon,a\r\n\r\nb\rc");
}

}  // namespace
