// Reading a whole DOS text file as lines, each line kept whole whatever its length, and writing
// a whole file so that it is either complete on disk or not there.
#pragma once
#include <string>
#include <vector>

// One line as read in text mode: its bytes without the line end, and whether it had one (only
// the last line of a file may lack it).
struct TextLine {
  std::string text;
  bool ended = true;
};

// 0 with the file's lines (CR LF and LF both end a line), 1 when it cannot be opened or read.
int ReadTextLines(const std::string& path, std::vector<TextLine>& lines);

// Writes `content` to `path`, flushed to the disk; 0 ok, 1 failed (a partly written file is
// removed again).
int WriteWholeFile(const std::string& path, const std::string& content);

// Puts `content` in the place of the existing file `path` through `temporary`, renamed over it
// once complete, with the old file's permission bits. A file the user may not write is left
// alone. 0 ok, 1 failed (`path` exactly as it was, `temporary` gone).
int ReplaceWholeFile(const std::string& path, const std::string& temporary, const std::string& content);
