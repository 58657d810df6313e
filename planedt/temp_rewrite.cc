// The rewrite of the schedule file through a flushed temporary file and one rename.
#include "planedt/temp_rewrite.h"

#include "machine/file_replace.h"
#include "planedt/schedule_path.h"
#include "machine/dos_text.h"

void AppendPiece(std::vector<std::string>& out, std::string piece, bool followsPrevious) {
  // A last line "a" without line end becomes "a\n" before a new line is put after it; an empty
  // list has nothing to end.
  if (!followsPrevious && !out.empty() && !EndsLine(out.back())) out.back().push_back('\n');
  out.push_back(std::move(piece));
}

std::vector<std::string> ApplyRewriteRule(const std::vector<std::string>& pieces, const RewriteRule& rule) {
  std::vector<std::string> out;
  out.reserve(pieces.size() + 1);
  int n = static_cast<int>(pieces.size());
  int i = rule.entryIndex;
  bool inserting = rule.kind == REWRITE_ADD || rule.kind == REWRITE_EDIT;
  // Tells whether the piece about to be added still stands right after its old neighbour; an
  // inserted or dropped piece breaks that.
  bool followsPrevious = true;
  for (int k = 0; k < n; ++k) {
    if (k == i && inserting) {
      AppendPiece(out, rule.newLine, false);
      followsPrevious = false;
      if (rule.kind == REWRITE_EDIT) continue;
    }
    if (k == i && rule.kind == REWRITE_DELETE) {
      followsPrevious = false;
      continue;
    }
    AppendPiece(out, pieces[k], followsPrevious);
    followsPrevious = true;
    if (k == i && rule.kind == REWRITE_COPY) {
      // The flag stays true: with a long line cut into P1 and P2, copying P1 gives P1, a line end,
      // then P1 and P2 still joined.
      AppendPiece(out, pieces[k], false);
    }
  }
  // An index past the last piece, as in an empty file, appends; copy and delete then change
  // nothing.
  if (i >= n && inserting) AppendPiece(out, rule.newLine, false);
  return out;
}

int ReplaceScheduleFile(const std::string& path, const std::vector<std::string>& pieces) {
  std::string content;
  for (const std::string& piece : pieces) AppendCrLfText(content, piece);
  return ReplaceWholeFile(path, SiblingPath(path, "yotei.tmp"), content) == 0 ? REWRITE_OK : REWRITE_NOT_WRITTEN;
}

int TempRewrite(const std::string& path, const RewriteRule& rule) {
  std::vector<std::string> pieces;
  // A failed read returns before anything is written.
  if (ReadAllPieces(path, LIST_PIECE_BYTES, pieces) != 0) return REWRITE_NOT_READ;
  return ReplaceScheduleFile(path, ApplyRewriteRule(pieces, rule));
}
