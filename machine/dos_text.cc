// Reading and writing DOS text through one character reader that sees CR LF as "\n".
#include "machine/dos_text.h"

namespace {

constexpr int DOS_END_OF_FILE = 0x1A;

// The next character with CR LF turned into "\n"; EOF at the end or after an error.
int TakeChar(PieceReader& reader) {
  if (reader.ahead != -2) {
    int c = reader.ahead;
    reader.ahead = -2;
    return c;
  }
  int c = getc_unlocked(reader.file);
  // DOS editors ended a text file with Ctrl-Z; only as the very last byte is it the end.
  if (c == DOS_END_OF_FILE) {
    int next = getc_unlocked(reader.file);
    if (next == EOF) c = EOF;
    else ungetc(next, reader.file);
  }
  if (c == '\r') {
    int next = getc_unlocked(reader.file);
    if (next == '\n') return '\n';
    if (next != EOF) ungetc(next, reader.file);
  }
  if (c == EOF && ferror(reader.file)) reader.failed = true;
  return c;
}

int PeekChar(PieceReader& reader) {
  if (reader.ahead == -2) reader.ahead = TakeChar(reader);
  return reader.ahead;
}

}  // namespace

int OpenPieceReader(const std::string& path, PieceReader& reader) {
  reader = PieceReader{};
  reader.file = std::fopen(path.c_str(), "rb");
  return reader.file ? 0 : 1;
}

int ReadPiece(PieceReader& reader, size_t limit, std::string& piece) {
  piece.clear();
  while (piece.size() < limit) {
    int c = TakeChar(reader);
    if (c == EOF) return piece.empty() ? 1 : 0;
    piece.push_back(static_cast<char>(c));
    if (c == '\n') return 0;
  }
  if (PeekChar(reader) == '\n') piece.push_back(static_cast<char>(TakeChar(reader)));
  return 0;
}

int ClosePieceReader(PieceReader& reader) {
  if (!reader.file) return 1;
  bool failed = reader.failed || ferror(reader.file);
  std::fclose(reader.file);
  reader.file = nullptr;
  return failed ? 1 : 0;
}

int ReadAllPieces(const std::string& path, size_t limit, std::vector<std::string>& pieces) {
  pieces.clear();
  PieceReader reader;
  if (OpenPieceReader(path, reader) != 0) return 1;
  std::string piece;
  while (ReadPiece(reader, limit, piece) == 0) pieces.push_back(piece);
  return ClosePieceReader(reader);
}

int ReadTextLines(const std::string& path, std::vector<TextLine>& lines) {
  std::vector<std::string> pieces;
  if (ReadAllPieces(path, WHOLE_LINE, pieces) != 0) return 1;
  for (std::string& piece : pieces) {
    TextLine line;
    line.ended = EndsLine(piece);
    if (line.ended) piece.pop_back();
    line.text = std::move(piece);
    lines.push_back(std::move(line));
  }
  return 0;
}

void AppendCrLfText(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
}
