// Rewriting the schedule file through "yotei.tmp" beside it, with the rules of add, edit, copy and
// delete; the schedule file is only ever replaced whole, never deleted first.
#pragma once
#include <string>
#include <vector>

// The editor's lines: pieces of at most 99 bytes, each with its line end when it has one.
constexpr size_t LIST_PIECE_BYTES = 99;

enum RewriteKind { REWRITE_ADD, REWRITE_EDIT, REWRITE_COPY, REWRITE_DELETE };

struct RewriteRule {
  RewriteKind kind = REWRITE_ADD;
  int entryIndex = 0;
  std::string newLine;   // the line of add and edit, with its line end
};

// Results of the file operations: the schedule file could not be read, or the new file not put
// in its place (in both cases the schedule file is as it was).
constexpr int REWRITE_OK = 0;
constexpr int REWRITE_NOT_READ = 1;
constexpr int REWRITE_NOT_WRITTEN = 2;

// Adds a piece to a new file. A piece without a line end that is followed by anything but the
// piece that followed it in the file gets its line end, so that no two lines run together.
void AppendPiece(std::vector<std::string>& out, std::string piece, bool followsPrevious);

// The new file's pieces for the rule, from the old file's pieces.
std::vector<std::string> ApplyRewriteRule(const std::vector<std::string>& pieces, const RewriteRule& rule);

// Writes the pieces to "yotei.tmp" beside `path`, flushes it to the disk and renames it over
// `path`, with the permission bits of `path`. On failure, and for a `path` the user may not
// write, "yotei.tmp" is removed and `path` is untouched: REWRITE_NOT_WRITTEN.
int ReplaceScheduleFile(const std::string& path, const std::vector<std::string>& pieces);

// Reads the schedule file, applies the rule and replaces the file: REWRITE_OK, REWRITE_NOT_READ
// or REWRITE_NOT_WRITTEN.
int TempRewrite(const std::string& path, const RewriteRule& rule);
