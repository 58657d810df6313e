// Whole-file writes through fsync, replacement of a file by rename, and appends that can be undone.
#include "machine/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Writes the file and, when `mode` is given, its permission bits, all on the disk before it closes.
int WriteFlushed(const std::string& path, const std::string& content, const mode_t* mode) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 1;
  bool ok = std::fwrite(content.data(), 1, content.size(), file) == content.size();
  ok = std::fflush(file) == 0 && ok;
  ok = ok && (mode == nullptr || fchmod(fileno(file), *mode) == 0);
  ok = fsync(fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) std::remove(path.c_str());
  return ok ? 0 : 1;
}

// Flushes the directory that holds `path`, so that a rename in it is on the disk too.
int SyncDirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return 1;
  bool ok = fsync(fd) == 0;
  close(fd);
  return ok ? 0 : 1;
}

}  // namespace

int WriteWholeFile(const std::string& path, const std::string& content) { return WriteFlushed(path, content, nullptr); }

int ReplaceWholeFile(const std::string& path, const std::string& temporary, const std::string& content) {
  // The rename needs only the directory's permission; the file's own protection is asked here.
  int probe = open(path.c_str(), O_WRONLY | O_NONBLOCK);
  struct stat info {};
  bool writable = probe >= 0 && fstat(probe, &info) == 0;
  if (probe >= 0) close(probe);
  if (!writable) return 1;
  mode_t mode = info.st_mode & 07777;
  if (WriteFlushed(temporary, content, &mode) != 0) return 1;
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return 1;
  }
  // The new file is in place whatever the directory's flush gives; it only makes the rename last.
  SyncDirectoryOf(path);
  return 0;
}

int AppendFlushed(const std::string& path, const std::string& content, long& lengthBefore) {
  lengthBefore = -1;
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) return 1;
  std::fseek(file, 0, SEEK_END);
  lengthBefore = std::ftell(file);
  bool ok = lengthBefore >= 0 && std::fwrite(content.data(), 1, content.size(), file) == content.size();
  ok = ok && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  return std::fclose(file) == 0 && ok ? 0 : 1;
}

int TruncateBack(const std::string& path, long length) {
  return length >= 0 && truncate(path.c_str(), length) == 0 ? 0 : 1;
}
