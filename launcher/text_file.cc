// Reading a whole DOS text file as lines, and writing one whole.
#include "launcher/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

int ReadTextLines(const std::string& path, std::vector<TextLine>& lines) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return 1;
  std::string content;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return 1;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    TextLine line;
    line.ended = end != std::string::npos;
    if (!line.ended) end = content.size();
    size_t textEnd = end;
    if (line.ended && textEnd > start && content[textEnd - 1] == '\r') --textEnd;
    line.text = content.substr(start, textEnd - start);
    lines.push_back(line);
    start = end + 1;
  }
  return 0;
}

int WriteWholeFile(const std::string& path, const std::string& content) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 1;
  bool ok = std::fwrite(content.data(), 1, content.size(), file) == content.size();
  ok = std::fflush(file) == 0 && ok;
  ok = fsync(fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) std::remove(path.c_str());
  return ok ? 0 : 1;
}

int ReplaceWholeFile(const std::string& path, const std::string& temporary, const std::string& content) {
  // The rename needs only the directory's permission; the file's own protection is asked here.
  int probe = open(path.c_str(), O_WRONLY | O_NONBLOCK);
  struct stat info {};
  bool writable = probe >= 0 && fstat(probe, &info) == 0;
  if (probe >= 0) close(probe);
  if (!writable || WriteWholeFile(temporary, content) != 0) return 1;
  if (chmod(temporary.c_str(), info.st_mode & 07777) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
