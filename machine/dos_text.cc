// Reading and writing DOS text with CR LF seen as "\n": a character reader for pieces, and whole
// lines as the same rules read them.
#include "machine/dos_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
  if (reader.atMark) return EOF;
  int c = getc_unlocked(reader.file);
  if (c == DOS_END_OF_FILE) {
    reader.atMark = true;
    return EOF;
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
// TakeChar's: CR LF as "\n", a lone CR kept, the text ended at a Ctrl-Z.
bool ReadWholeLine(PieceReader& reader, std::string& piece) {
  if (reader.atMark) return false;
  ssize_t got = getdelim(&reader.line, &reader.room, '\n', reader.file);
  if (got <= 0) {
    if (std::ferror(reader.file)) reader.failed = true;
    return false;
  }
  size_t length = static_cast<size_t>(got);
  const char* bytes = reader.line;
  if (const void* mark = std::memchr(bytes, DOS_END_OF_FILE, length)) {
    reader.atMark = true;
    piece.assign(bytes, static_cast<size_t>(static_cast<const char*>(mark) - bytes));
    return !piece.empty();
  }
  if (bytes[length - 1] == '\n') {
    bool crlf = length >= 2 && bytes[length - 2] == '\r';
    piece.assign(bytes, crlf ? length - 2 : length - 1);
    piece.push_back('\n');
    return true;
  }
  // The last line, without a line end.
  if (std::ferror(reader.file)) reader.failed = true;
  piece.assign(bytes, length);
  return !piece.empty();
}

}  // namespace

bool OpenPieceReader(const std::string& path, PieceReader& reader) {
  reader = PieceReader{};
  reader.file = std::fopen(path.c_str(), "rb");
  return reader.file != nullptr;
}

bool ReadPiece(PieceReader& reader, size_t limit, std::string& piece) {
  piece.clear();
  if (limit == WHOLE_LINE && reader.ahead == -2) return ReadWholeLine(reader, piece);
  while (piece.size() < limit) {
    int c = TakeChar(reader);
    if (c == EOF) return !piece.empty();
    piece.push_back(static_cast<char>(c));
    if (c == '\n') return true;
  }
  if (PeekChar(reader) == '\n') piece.push_back(static_cast<char>(TakeChar(reader)));
  return true;
}

bool ClosePieceReader(PieceReader& reader) {
  if (!reader.file) return false;
  bool failed = reader.failed || ferror(reader.file);
  std::fclose(reader.file);
  reader.file = nullptr;
  std::free(reader.line);
  reader.line = nullptr;
  reader.room = 0;
  return !failed;
}

bool ReadAllPieces(const std::string& path, size_t limit, std::vector<std::string>& pieces) {
  pieces.clear();
  PieceReader reader;
  if (!OpenPieceReader(path, reader)) return false;
  std::string piece;
  while (ReadPiece(reader, limit, piece)) pieces.push_back(piece);
  return ClosePieceReader(reader);
}

bool ReadTextLines(const std::string& path, std::vector<TextLine>& lines) {
  std::vector<std::string> pieces;
  if (!ReadAllPieces(path, WHOLE_LINE, pieces)) return false;
  for (std::string& piece : pieces) {
    TextLine line;
    line.ended = EndsLine(piece);
    if (line.ended) piece.pop_back();
    line.text = std::move(piece);
    lines.push_back(std::move(line));
  }
  return true;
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

bool ReadFileRange(const std::string& path, uint64_t offset, uint64_t length, std::string& bytes) {
  bytes.clear();
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
  // A file that grew since it was measured gives only what was asked for.
  uint64_t size = ok && static_cast<uint64_t>(info.st_size) > offset ? static_cast<uint64_t>(info.st_size) - offset : 0;
  if (ok) bytes.resize(static_cast<size_t>(std::min(size, length)));
  long got = ok ? ReadAt(fd, offset, bytes.data(), bytes.size()) : -1;
  close(fd);
  if (got < 0) {
    bytes.clear();
    return false;
  }
  bytes.resize(static_cast<size_t>(got));
  return true;
}

size_t TextLength(std::string_view bytes) {
  size_t mark = bytes.find(static_cast<char>(DOS_END_OF_FILE));
  return mark == std::string_view::npos ? bytes.size() : mark;
}

std::string_view BytesAfterText(std::string_view bytes) {
  std::string_view after = bytes.substr(TextLength(bytes));
  return after.size() == 1 ? std::string_view() : after;
}

std::optional<uint64_t> TextEndOfFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return std::nullopt;
  std::vector<char> chunk(1 << 16);
  uint64_t offset = 0;
  bool ok = true;
  for (;;) {
    ssize_t got = read(fd, chunk.data(), chunk.size());
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    size_t text = TextLength(std::string_view(chunk.data(), static_cast<size_t>(got)));
    offset += text;
    if (text < static_cast<size_t>(got)) break;
  }
  close(fd);
  return ok ? std::optional<uint64_t>(offset) : std::nullopt;
}

bool ReadBytesAfterText(const std::string& path, std::string& after) {
  after.clear();
  // What is no file (yet) has no text, nor anything after it.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 ? errno == ENOENT : !S_ISREG(info.st_mode)) return true;
  std::optional<uint64_t> textEnd = TextEndOfFile(path);
  // Reading from the text's end reads only what lies from the mark on, little or nothing.
  if (!textEnd || !ReadFileRange(path, *textEnd, UINT64_MAX, after)) return false;
  after = std::string(BytesAfterText(after));
  return true;
}

bool ReadFileBytes(const std::string& path, std::string& bytes) { return ReadFileRange(path, 0, UINT64_MAX, bytes); }

bool IndexTextLines(const std::string& path, std::vector<uint64_t>& starts) {
  starts.assign(1, 0);
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
  std::vector<char> chunk(1 << 16);
  uint64_t offset = 0;
  bool atMark = false;
  while (ok && !atMark) {
    ssize_t got = read(fd, chunk.data(), chunk.size());
    if (got < 0) ok = false;
    if (got <= 0) break;
    const char* at = chunk.data();
    size_t text = TextLength(std::string_view(chunk.data(), static_cast<size_t>(got)));
    atMark = text < static_cast<size_t>(got);
    const char* end = chunk.data() + text;
    while (const void* lf = std::memchr(at, '\n', static_cast<size_t>(end - at))) {
      at = static_cast<const char*>(lf) + 1;
      starts.push_back(offset + static_cast<uint64_t>(at - chunk.data()));
    }
    offset += text;
  }
  close(fd);
  if (!ok) {
    starts.assign(1, 0);
    return false;
  }
  if (starts.back() != offset) starts.push_back(offset);
  return true;
}

void AppendCrLfText(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
}
