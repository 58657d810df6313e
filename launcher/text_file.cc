// Reading a whole DOS text file as lines.
#include "launcher/text_file.h"

#include <cstdio>

// Loads the whole file in binary before cutting it at each LF, so a failed read leaves `lines`
// untouched, and a good one appends to what it holds.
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
    // A CR is dropped only before an LF: "a\r\nb\r" gives "a", then "b\r" with ended false.
    if (line.ended && textEnd > start && content[textEnd - 1] == '\r') --textEnd;
    line.text = content.substr(start, textEnd - start);
    lines.push_back(line);
    start = end + 1;
  }
  return 0;
}
