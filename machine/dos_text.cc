// Reading and writing the schedule file in DOS text mode.
#include "planedt/text_file.h"

namespace {

// The next character with CR LF turned into "\n"; EOF at the end or after an error.
int TakeChar(PieceReader& reader) {
  if (reader.ahead != -2) {
    int c = reader.ahead;
    reader.ahead = -2;
    return c;
  }
  int c = getc_unlocked(reader.file);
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

bool ReadPiece(PieceReader& reader, size_t limit, std::string& piece) {
  piece.clear();
  while (piece.size() < limit) {
    int c = TakeChar(reader);
    if (c == EOF) return !piece.empty();
    piece.push_back(static_cast<char>(c));
    if (c == '\n') return true;
  }
  if (PeekChar(reader) == '\n') piece.push_back(static_cast<char>(TakeChar(reader)));
  return true;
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
  while (ReadPiece(reader, limit, piece)) pieces.push_back(piece);
  return ClosePieceReader(reader);
}

void AppendCrLfText(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
}

bool WriteCrLfText(std::FILE* file, std::string_view text) {
  std::string bytes;
  AppendCrLfText(bytes, text);
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}
