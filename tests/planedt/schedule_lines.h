// The lines of the schedule file and its archive together, to check that a line is in exactly
// one of them after two editors or a kill.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "tests/temp_dir.h"

// The file's lines without their CR LF, sorted (a missing file has none).
inline std::vector<std::string> SortedLines(const std::string& path) {
  std::vector<std::string> lines;
  std::string bytes = ReadBytes(path);
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The lines of both files as one sorted list.
inline std::vector<std::string> LinesOfBoth(const std::string& first, const std::string& second) {
  std::vector<std::string> lines = SortedLines(first);
  std::vector<std::string> more = SortedLines(second);
  lines.insert(lines.end(), more.begin(), more.end());
  std::sort(lines.begin(), lines.end());
  return lines;
}
