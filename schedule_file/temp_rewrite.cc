// The rewrite of the schedule file through a flushed temporary file and one rename.
#include "schedule_file/schedule_file.h"
#include "schedule_file/temp_rewrite.h"

#include <filesystem>

#include "machine/dos_text.h"
#include "system/file_lock.h"
#include "system/file_replace.h"
#include "system/sibling_path.h"
#include "schedule_file/rewrite_lock.h"
#include "schedule_file/text_blocks.h"

void AppendPiece(std::vector<std::string>& out, std::string piece, bool followsPrevious) {
  if (!followsPrevious && !out.empty() && !EndsLine(out.back())) out.back().push_back('\n');
  out.push_back(std::move(piece));
}

std::vector<std::string> ApplyRewriteRule(const std::vector<std::string>& pieces, const RewriteRule& rule) {
  std::vector<std::string> out;
  out.reserve(pieces.size() + 1);
  int n = static_cast<int>(pieces.size());
  int i = rule.entryIndex;
  bool inserting = rule.kind == REWRITE_ADD || rule.kind == REWRITE_EDIT;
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
      AppendPiece(out, pieces[k], false);
    }
  }
  if (i >= n && inserting) AppendPiece(out, rule.newLine, false);
  return out;
}

RewriteResult ReplaceScheduleFile(const std::string& path, const std::vector<std::string>& pieces) {
  ContentWriter write = [&pieces](const ContentPut& put) {
    TextBlocks blocks(put);
    for (const std::string& piece : pieces) {
      if (!PutTextLine(blocks, WithoutLineEnd(piece), EndsLine(piece))) return false;
    }
    return PutLastBlock(blocks);
  };
  return ReplaceScheduleFileWith(path, write);
}

RewriteResult ReplaceScheduleFileWith(const std::string& path, const ContentWriter& write) {
  // The text ends at an end-of-file mark; what an older program left after it goes on after the
  // new text, for a rewrite changes only the text.
  std::string after;
  if (!ReadBytesAfterText(path, after)) return RewriteResult::NOT_READ;
  ContentWriter writeAll = [&](const ContentPut& put) { return write(put) && (after.empty() || put(after)); };
  int replaced = ReplaceThroughUniqueTemporaryWith(path, SiblingPath(path, SCHEDULE_TEMPORARY_PREFIX), writeAll);
  return replaced == 0 ? RewriteResult::OK : RewriteResult::NOT_WRITTEN;
}

RewriteResult RewriteSchedule(const std::string& path, const PieceChange& change, const FileIdentity& listed) {
  FileLock lock;
  RewriteResult begun = BeginScheduleRewrite(path, lock);
  if (begun != RewriteResult::OK) return begun;
  // Under the lock nobody else replaces the file, so the line checked here is the line rewritten.
  if (listed.known && !SameFileState(listed, IdentityOfPath(path))) return RewriteResult::STALE;
  std::vector<std::string> pieces;
  if (!ReadWholeSchedule(path, pieces)) return RewriteResult::NOT_READ;
  return ReplaceScheduleFile(path, change(pieces));
}

RewriteResult TempRewrite(const std::string& path, const RewriteRule& rule, const FileIdentity& listed) {
  return RewriteSchedule(
      path, [&rule](const std::vector<std::string>& pieces) { return ApplyRewriteRule(pieces, rule); }, listed);
}

RewriteResult MakeMissingSchedule(const std::string& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) return RewriteResult::OK;
  if (error) return RewriteResult::NOT_READ;
  // Made only where nothing stands: a link that leads nowhere is a failed write.
  return WriteNewFile(path, "") == 0 ? RewriteResult::OK : RewriteResult::NOT_WRITTEN;
}
