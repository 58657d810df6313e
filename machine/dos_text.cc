// Reading and writing DOS text with CR LF seen as "\n": a character reader for pieces, and whole
// lines as the same rules read them.
#include "machine/dos_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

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

// Reads from `fd` at `offset` until `bytes` is full or the file ends; the bytes read, -1 on error.
long ReadAt(int fd, uint64_t offset, char* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t got = pread(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<long>(done);
}

// A whole line through getdelim, which finds its end in stdio's buffer rather than a byte at a
// time: most readers want whole lines, and large schedules are read so. The same rules as
// TakeChar's: CR LF as "\n", a lone CR kept, a Ctrl-Z that ends the file not read.
int ReadWholeLine(PieceReader& reader, std::string& piece) {
  ssize_t got = getdelim(&reader.line, &reader.room, '\n', reader.file);
  if (got <= 0) {
    if (std::ferror(reader.file)) reader.failed = true;
    return 1;
  }
  size_t length = static_cast<size_t>(got);
  const char* bytes = reader.line;
  if (bytes[length - 1] == '\n') {
    bool crlf = length >= 2 && bytes[length - 2] == '\r';
    piece.assign(bytes, crlf ? length - 2 : length - 1);
    piece.push_back('\n');
    return 0;
  }
  // The last line, without a line end.
  if (bytes[length - 1] == DOS_END_OF_FILE) length--;
  if (std::ferror(reader.file)) reader.failed = true;
  piece.assign(bytes, length);
  return piece.empty() ? 1 : 0;
}

}  // namespace

int OpenPieceReader(const std::string& path, PieceReader& reader) {
  reader = PieceReader{};
  reader.file = std::fopen(path.c_str(), "rb");
  return reader.file ? 0 : 1;
}

int ReadPiece(PieceReader& reader, size_t limit, std::string& piece) {
  piece.clear();
  if (limit == WHOLE_LINE && reader.ahead == -2) return ReadWholeLine(reader, piece);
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
  std::free(reader.line);
  reader.line = nullptr;
  reader.room = 0;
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

TextSpan NextTextLine(std::string_view bytes, size_t from) {
  TextSpan line;
  line.start = from;
  const void* lf = std::memchr(bytes.data() + from, '\n', bytes.size() - from);
  if (lf == nullptr) {
    line.length = bytes.size() - from;
    line.next = bytes.size();
    return line;
  }
  size_t end = static_cast<size_t>(static_cast<const char*>(lf) - bytes.data());
  line.ended = true;
  line.next = end + 1;
  line.length = end - from;
  if (line.length > 0 && bytes[end - 1] == '\r') line.length--;
  return line;
}

int ReadFileRange(const std::string& path, uint64_t offset, uint64_t length, std::string& bytes) {
  bytes.clear();
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return 1;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
  // A file that grew since it was measured gives only what was asked for.
  uint64_t size = ok && static_cast<uint64_t>(info.st_size) > offset ? static_cast<uint64_t>(info.st_size) - offset : 0;
  if (ok) bytes.resize(static_cast<size_t>(std::min(size, length)));
  long got = ok ? ReadAt(fd, offset, bytes.data(), bytes.size()) : -1;
  close(fd);
  if (got < 0) {
    bytes.clear();
    return 1;
  }
  bytes.resize(static_cast<size_t>(got));
  return 0;
}

size_t TextLength(std::string_view bytes) {
  return !bytes.empty() && bytes.back() == DOS_END_OF_FILE ? bytes.size() - 1 : bytes.size();
}

int ReadFileBytes(const std::string& path, std::string& bytes) { return ReadFileRange(path, 0, UINT64_MAX, bytes); }

int IndexTextLines(const std::string& path, std::vector<uint64_t>& starts) {
  starts.assign(1, 0);
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return 1;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
  std::vector<char> chunk(1 << 16);
  uint64_t offset = 0;
  char last = 0;
  while (ok) {
    ssize_t got = read(fd, chunk.data(), chunk.size());
    if (got < 0) ok = false;
    if (got <= 0) break;
    last = chunk[static_cast<size_t>(got) - 1];
    const char* at = chunk.data();
    const char* end = chunk.data() + got;
    while (const void* lf = std::memchr(at, '\n', static_cast<size_t>(end - at))) {
      at = static_cast<const char*>(lf) + 1;
      starts.push_back(offset + static_cast<uint64_t>(at - chunk.data()));
    }
    offset += static_cast<uint64_t>(got);
  }
  close(fd);
  if (!ok) {
    starts.assign(1, 0);
    return 1;
  }
  // A DOS end-of-file mark at the end is no part of the last line.
  std::string_view lastByte(&last, offset > 0 ? 1 : 0);
  uint64_t textEnd = offset - (lastByte.size() - TextLength(lastByte));
  if (starts.back() != textEnd) starts.push_back(textEnd);
  return 0;
}

void AppendCrLfText(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
}
