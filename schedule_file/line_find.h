// Finding a text in the schedule's entry texts: the one rule of a match, for the editor's find
// and for planedt --search, and the find of the next matching line through the list's index.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Whether the text of `line` (after its first comma, without a line end) holds the Shift-JIS
// `needle` starting on a character, never on the second byte of a double-byte one. An empty
// needle is found in no line.
bool LineTextContains(std::string_view line, std::string_view needle);

constexpr int NOT_FOUND = -1;

// The first line after line `from` whose text contains `needle`, going on from the file's start
// after its last line and ending with `from` itself; NOT_FOUND when no line or the file cannot
// be read. `lineStarts` is the index of the file as LoadLineWindow made it. The file is read a
// piece at a time, so that a find takes little memory however long the file.
int FindLineAfter(const std::string& path, const std::vector<uint64_t>& lineStarts, int from, std::string_view needle);
