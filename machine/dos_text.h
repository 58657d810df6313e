// DOS text files: CR LF on disk, "\n" in memory; read in pieces of a fixed size or as whole lines,
// and written back with every "\n" as CR LF. A Ctrl-Z (0x1A) as the file's last byte is the DOS
// end-of-file mark and is not read; anywhere else it is an ordinary byte. Every reader returns 0
// when it gave something and 1 at the end of the file or when it failed.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// A file opened for reading, with one character looked at ahead (a CR is only a line end when an LF
// follows it, and a piece takes the line end that comes right after its last byte).
struct PieceReader {
  std::FILE* file = nullptr;
  int ahead = -2;        // the next character in memory, -2 when none is held
  bool failed = false;   // a read error happened
};

// The piece limit that keeps every line whole, whatever its length.
constexpr size_t WHOLE_LINE = std::string::npos;

// 0 opened, 1 the file cannot be opened.
int OpenPieceReader(const std::string& path, PieceReader& reader);
// Reads the next piece: up to `limit` bytes of a line, together with its "\n" when the line ends
// right there; 1 at the end of the file (the piece is then empty). A longer line goes on in the
// following pieces.
int ReadPiece(PieceReader& reader, size_t limit, std::string& piece);
// Closes the file; 0 when everything was read without error, 1 otherwise.
int ClosePieceReader(PieceReader& reader);

// All pieces of a file; 0 read, 1 the file cannot be opened or read.
int ReadAllPieces(const std::string& path, size_t limit, std::vector<std::string>& pieces);

// One line as read whole: its bytes without the line end, and whether it had one (only the last
// line of a file may lack it).
struct TextLine {
  std::string text;
  bool ended = true;
};

// 0 with the file's lines each kept whole whatever its length, 1 when it cannot be opened or read.
int ReadTextLines(const std::string& path, std::vector<TextLine>& lines);

// Appends text to `out` with each "\n" as CR LF.
void AppendCrLfText(std::string& out, std::string_view text);

inline bool EndsLine(std::string_view piece) { return !piece.empty() && piece.back() == '\n'; }
