// Reading a schedule file line by line in pieces of a fixed size, as a DOS text-mode stream gives
// them (CR LF seen as one line end).
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

// Reads the next piece of at most `limit` bytes, up to and including the line end "\n" when it
// comes first; a longer line is left for the following reads. 0 when a piece was read, 1 at the
// end of the file (the piece is then empty).
int ReadLinePiece(std::FILE* file, size_t limit, std::string* piece);
