// The rewrite of the schedule file through a flushed temporary file and one rename.
#include "planedt/temp_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "planedt/schedule_path.h"
#include "planedt/text_file.h"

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

int ReplaceScheduleFile(const std::string& path, const std::vector<std::string>& pieces) {
  // The rename needs only the directory's permission: the file's own protection is asked here,
  // and the new file takes its permission bits.
  int probe = open(path.c_str(), O_WRONLY | O_NONBLOCK);
  struct stat info {};
  bool writable = probe >= 0 && fstat(probe, &info) == 0;
  if (probe >= 0) close(probe);
  if (!writable) return REWRITE_NOT_WRITTEN;
  std::string temporary = SiblingPath(path, "yotei.tmp");
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    unlink(temporary.c_str());
    return REWRITE_NOT_WRITTEN;
  }
  bool written = true;
  for (const std::string& piece : pieces) {
    if (!WriteCrLfText(file, piece)) {
      written = false;
      break;
    }
  }
  // The new content must be on the disk before it takes the schedule file's name.
  written = written && std::fflush(file) == 0 && fchmod(fileno(file), info.st_mode & 07777) == 0 &&
            fsync(fileno(file)) == 0;
  written = std::fclose(file) == 0 && written;
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return REWRITE_NOT_WRITTEN;
  }
  return REWRITE_OK;
}

int TempRewrite(const std::string& path, const RewriteRule& rule) {
  std::vector<std::string> pieces;
  if (ReadAllPieces(path, LIST_PIECE_BYTES, pieces) != 0) return REWRITE_NOT_READ;
  return ReplaceScheduleFile(path, ApplyRewriteRule(pieces, rule));
}
