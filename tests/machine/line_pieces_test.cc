// Reading schedule lines in pieces: CR LF as one line end, long lines split at the piece size.
#include "schedule/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Pieces(const std::string& bytes, size_t limit) {
  std::FILE* file = tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  std::vector<std::string> pieces;
  std::string piece;
  while (ReadLinePiece(file, limit, &piece) == 0) pieces.push_back(piece);
  EXPECT_TRUE(piece.empty());
  std::fclose(file);
  return pieces;
}

TEST(ReadLinePiece, DosLineEndsBecomeOneLineEnd) {
  EXPECT_EQ(Pieces("mon,a\r\nfri,b\r\n", 127), (std::vector<std::string>{"mon,a\n", "fri,b\n"}));
  EXPECT_EQ(Pieces("mon,a\nlast", 127), (std::vector<std::string>{"mon,a\n", "last"}));
  EXPECT_EQ(Pieces("a\rb\r\n\r", 127), (std::vector<std::string>{"a\rb\n", "\r"}));
}

TEST(ReadLinePiece, LongerLinesAreSeenAsTwo) {
  std::string line(126, 'x');
  EXPECT_EQ(Pieces(line + "\r\n", 127), (std::vector<std::string>{line + "\n"}));
  EXPECT_EQ(Pieces(line + "y\r\n", 127), (std::vector<std::string>{line + "y", "\n"}));
  EXPECT_EQ(Pieces(std::string(300, 'z'), 127).size(), 3u);
}

TEST(ReadLinePiece, NulBytesAreKept) {
  EXPECT_EQ(Pieces(std::string("a\0b\r\n", 5), 127), (std::vector<std::string>{std::string("a\0b\n", 4)}));
}

}  // namespace
