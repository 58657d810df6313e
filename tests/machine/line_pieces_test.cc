// Reading schedule lines in the cache builder's pieces: CR LF as one line end, long lines split at
// the piece size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/dos_text.h"

namespace {

std::vector<std::string> Pieces(const std::string& bytes, size_t limit) {
  PieceReader reader;
  reader.file = tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), reader.file);
  std::rewind(reader.file);
  std::vector<std::string> pieces;
  std::string piece;
  while (ReadPiece(reader, limit, piece)) pieces.push_back(piece);
  EXPECT_TRUE(piece.empty());
  EXPECT_TRUE(ClosePieceReader(reader));
  return pieces;
}

TEST(ReadPiece, DosLineEndsBecomeOneLineEnd) {
  EXPECT_EQ(Pieces("mon,a\r\nfri,b\r\n", 127), (std::vector<std::string>{"mon,a\n", "fri,b\n"}));
  EXPECT_EQ(Pieces("mon,a\nlast", 127), (std::vector<std::string>{"mon,a\n", "last"}));
  EXPECT_EQ(Pieces("a\rb\r\n\r", 127), (std::vector<std::string>{"a\rb\n", "\r"}));
}

// A line end right after a full piece comes with it (the cache builder, which once read it as a
// piece of its own, finds no date part in a lone "\n" either way).
TEST(ReadPiece, LongerLinesAreSeenAsTwo) {
  std::string line(126, 'x');
  EXPECT_EQ(Pieces(line + "\r\n", 127), (std::vector<std::string>{line + "\n"}));
  EXPECT_EQ(Pieces(line + "y\r\n", 127), (std::vector<std::string>{line + "y\n"}));
  EXPECT_EQ(Pieces(line + "yz\r\n", 127), (std::vector<std::string>{line + "y", "z\n"}));
  EXPECT_EQ(Pieces(std::string(300, 'z'), 127).size(), 3u);
}

// Whole lines are read by a faster way than pieces; a limit no line reaches reads them a byte at a
// time, and both must give the same lines.
TEST(ReadPiece, WholeLinesAreWhatTheCharacterReaderGives) {
  const std::string cases[] = {
      "mon,a\r\nfri,b\r\n", "a\rb\r\n\r",    "a\r\r\nb",          "last\x1A",       "\x1A",
      "a\r\x1A",             "a\x1A\r\nb\x1A\x1A", "mid\x1A" "dle\r\n",    "\r\x1A\n",       "",
      "no end",              "\n\n\r\n",          std::string("a\0b\r\n\0", 7), std::string(5000, 'x') + "\r\n",
  };
  for (const std::string& bytes : cases) {
    EXPECT_EQ(Pieces(bytes, WHOLE_LINE), Pieces(bytes, 1 << 20)) << bytes;
  }
}

TEST(ReadPiece, NulBytesAreKept) {
  EXPECT_EQ(Pieces(std::string("a\0b\r\n", 5), 127), (std::vector<std::string>{std::string("a\0b\n", 4)}));
}

}  // namespace
