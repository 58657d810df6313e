// DOS text files: CR LF on disk, "\n" in memory; read in pieces of a fixed size or as whole lines,
// or held whole in memory with an index of where their lines start, and written back with every
// "\n" as CR LF. A Ctrl-Z (0x1A) is the DOS end-of-file mark: as DOS's own text reads did, every
// reader here ends the text at the first one, wherever it stands. Every reader returns 0 when it
// gave something (or, closing, read without error) and false at the end of the text or when it
// failed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A file opened for reading, with one character looked at ahead (a CR is only a line end when an LF
// follows it, and a piece takes the line end that comes right after its last byte).
struct PieceReader {
  std::FILE* file = nullptr;
  int ahead = -2;        // the next character in memory, -2 when none is held
  bool failed = false;   // a read error happened
  bool atMark = false;   // the end-of-file mark was met: nothing after it is text
  char* line = nullptr;  // getdelim's room for a whole line, freed on closing
  size_t room = 0;
};

// The piece limit that keeps every line whole, whatever its length.
constexpr size_t WHOLE_LINE = std::string::npos;

// Whether the file could be opened.
bool OpenPieceReader(const std::string& path, PieceReader& reader);
// Reads the next piece: up to `limit` bytes of a line, together with its "\n" when the line ends
// right there; false at the end of the text (the piece is then empty). A longer line goes on in
// the following pieces.
bool ReadPiece(PieceReader& reader, size_t limit, std::string& piece);
// Closes the file; whether everything was read without error.
bool ClosePieceReader(PieceReader& reader);

// All pieces of a file; false when it cannot be opened or read.
bool ReadAllPieces(const std::string& path, size_t limit, std::vector<std::string>& pieces);

// One line as read whole: its bytes without the line end, and whether it had one (only the last
// line of a file may lack it).
struct TextLine {
  std::string text;
  bool ended = true;
};

// The file's lines each kept whole whatever its length; false when it cannot be opened or read.
bool ReadTextLines(const std::string& path, std::vector<TextLine>& lines);

// A line of DOS text in bytes held in memory: it ends with an LF, and a CR right before that LF
// belongs to the line end (as the readers above see it); only the last line may lack one.
struct TextSpan {
  size_t start = 0;     // where its text starts
  size_t length = 0;    // the text's length, without the line end
  bool ended = false;   // whether it has a line end
  size_t next = 0;      // where the next line starts
};
// The line that starts at `from` (which is below bytes.size()).
TextSpan NextTextLine(std::string_view bytes, size_t from);

// How much of a file's bytes is text: those before the first DOS end-of-file mark.
size_t TextLength(std::string_view bytes);

// What a rewrite keeps after the new text: the bytes from the first end-of-file mark on, unless
// that mark is only the file's last byte (an end of file and no more, which goes as it came).
std::string_view BytesAfterText(std::string_view bytes);
// Where the text of the file at `path` ends: at its first end-of-file mark, else at its size;
// nothing when it cannot be read.
std::optional<uint64_t> TextEndOfFile(const std::string& path);
// BytesAfterText read from the file at `path`; false when it cannot be read.
bool ReadBytesAfterText(const std::string& path, std::string& after);

// The whole file in `bytes`, in one read; false when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::string& bytes);
// The bytes from `offset` on, `length` of them or fewer at the end of the file; false when they
// cannot be read.
bool ReadFileRange(const std::string& path, uint64_t offset, uint64_t length, std::string& bytes);
// Where each line of the file starts, followed by where its text ends (its length, or where its
// first end-of-file mark stands), so one entry more than the text has lines (a line ends after
// its LF).
// False when it cannot be opened or read.
bool IndexTextLines(const std::string& path, std::vector<uint64_t>& starts);

// Appends text to `out` with each "\n" as CR LF.
void AppendCrLfText(std::string& out, std::string_view text);

inline bool EndsLine(std::string_view piece) { return !piece.empty() && piece.back() == '\n'; }
// A piece's text without its line end.
inline std::string_view WithoutLineEnd(std::string_view piece) {
  return EndsLine(piece) ? piece.substr(0, piece.size() - 1) : piece;
}
