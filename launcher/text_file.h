// Reading a whole DOS text file as lines, each line kept whole whatever its length.
#pragma once
#include <string>
#include <vector>

#include "machine/file_replace.h"

// One line as read in text mode: its bytes without the line end, and whether it had one (only
// the last line of a file may lack it).
struct TextLine {
  std::string text;
  bool ended = true;
};

// 0 with the file's lines (CR LF and LF both end a line), 1 when it cannot be opened or read.
int ReadTextLines(const std::string& path, std::vector<TextLine>& lines);
