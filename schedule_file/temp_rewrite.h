// Rewriting the schedule file through a temporary file beside it, with the rules of add, edit,
// copy and delete; the schedule file is only ever replaced whole, never deleted first, and only
// by the editor that holds its lock.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "schedule_file/rewrite_result.h"
#include "system/file_identity.h"
#include "system/file_replace.h"

enum RewriteKind { REWRITE_ADD, REWRITE_EDIT, REWRITE_COPY, REWRITE_DELETE };

struct RewriteRule {
  RewriteKind kind = REWRITE_ADD;
  int entryIndex = 0;
  std::string newLine;   // the line of add and edit, with its line end
};

// The temporary files' names beside the schedule file start so; six characters make each unique.
constexpr char SCHEDULE_TEMPORARY_PREFIX[] = "yotei.tmp";

// The editor reads every line whole, each with its line end when it has one (only the last line of
// a file may lack it); these pieces are the lines the list counts and the commands name.

// Adds a piece to a new file. A piece without a line end that is followed by anything but the
// piece that followed it in the file gets its line end, so that no two lines run together.
void AppendPiece(std::vector<std::string>& out, std::string piece, bool followsPrevious);

// The new file's pieces for the rule, from the old file's pieces.
std::vector<std::string> ApplyRewriteRule(const std::vector<std::string>& pieces, const RewriteRule& rule);

// Writes the pieces to a new temporary file beside `path`, flushes it to the disk and renames it
// over `path`, with the permission bits of `path`. On failure, and for a `path` the user may not
// write, the temporary file is removed and `path` is untouched: NOT_WRITTEN. The caller
// holds the lock (BeginScheduleRewrite).
RewriteResult ReplaceScheduleFile(const std::string& path, const std::vector<std::string>& pieces);
// The same with the new file's bytes, CR LF already in them, from a writer.
RewriteResult ReplaceScheduleFileWith(const std::string& path, const ContentWriter& write);

// The change of one rewrite: the new file's pieces from the pieces just read.
using PieceChange = std::function<std::vector<std::string>(const std::vector<std::string>&)>;

// Every change of the schedule's lines: under the lock, checks the file is still `listed`, the one
// the list showed (an unknown identity is not checked), reads it, changes its pieces and replaces
// the file. OK, NOT_READ, NOT_WRITTEN, BUSY or STALE.
RewriteResult RewriteSchedule(const std::string& path, const PieceChange& change, const FileIdentity& listed = FileIdentity{});

// For a change made from the command line: a schedule that is not there is made empty, as the
// editor makes it at its start. OK when the file is there now, NOT_READ when it cannot be told
// whether it is, NOT_WRITTEN when it cannot be made (a link that leads nowhere among them).
RewriteResult MakeMissingSchedule(const std::string& path);

// RewriteSchedule with the rule of add, edit, copy or delete (the rule's index names a line of the
// `listed` file only).
RewriteResult TempRewrite(const std::string& path, const RewriteRule& rule, const FileIdentity& listed = FileIdentity{});
