// The schedule's text written a block at a time, each line with CR LF when it has a line end, so
// that a rewrite never holds a second copy of a large schedule; a line without its end gets one
// when another line follows it, so that no two lines run together.
#pragma once
#include <string>
#include <string_view>

#include "system/file_replace.h"

struct TextBlocks {
  explicit TextBlocks(ContentPut to) : put(std::move(to)) {}
  ContentPut put;
  std::string block;
  bool unended = false;   // the last line given had no line end
};

// Adds a line; false when a block could not be put.
bool PutTextLine(TextBlocks& blocks, std::string_view text, bool ended);
// Puts what is left; false when it could not be put.
bool PutLastBlock(TextBlocks& blocks);
