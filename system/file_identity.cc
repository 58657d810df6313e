// File identities from stat(), compared and written as text.
#include "system/file_identity.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>

namespace {

// The one place where a stat result becomes an identity, so both lookups fill the same fields and
// compare alike.
FileIdentity FromStat(const struct stat& info) {
  FileIdentity identity;
  identity.known = true;
  identity.device = static_cast<uint64_t>(info.st_dev);
  identity.inode = static_cast<uint64_t>(info.st_ino);
  identity.size = static_cast<int64_t>(info.st_size);
  identity.modifiedSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
  identity.modifiedNanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
  return identity;
}

}  // namespace

// Asks the descriptor, so the answer stays with the opened file even after a rename has put
// another at its name.
FileIdentity IdentityOfOpenFile(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 ? FromStat(info) : FileIdentity{};
}

// stat() follows symbolic links, so this is the identity of the file at their end, and a dangling
// link gives an unknown one.
FileIdentity IdentityOfPath(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? FromStat(info) : FileIdentity{};
}

bool NameTaken(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

bool SameFileState(const FileIdentity& a, const FileIdentity& b) {
  // Two unknown identities are not the same, so a failed lookup never passes for an unchanged
  // file.
  return a.known && b.known && a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.modifiedSeconds == b.modifiedSeconds && a.modifiedNanoseconds == b.modifiedNanoseconds;
}

std::string IdentityText(const FileIdentity& identity) {
  char text[160];
  // ParseIdentityText reads the numbers in this order. Five of at most 20 characters, four blanks
  // and the NUL make 105 bytes.
  std::snprintf(text, sizeof text, "%" PRIu64 " %" PRIu64 " %" PRId64 " %" PRId64 " %" PRId64, identity.device,
                identity.inode, identity.size, identity.modifiedSeconds, identity.modifiedNanoseconds);
  return text;
}

bool ParseIdentityText(const std::string& text, FileIdentity& identity) {
  FileIdentity parsed;
  int used = 0;
  // %n is not counted among the five; it gives the characters read, so "1 2 3 4 5x" fails with 9
  // of 10.
  if (std::sscanf(text.c_str(), "%" SCNu64 " %" SCNu64 " %" SCNd64 " %" SCNd64 " %" SCNd64 "%n", &parsed.device,
                  &parsed.inode, &parsed.size, &parsed.modifiedSeconds, &parsed.modifiedNanoseconds, &used) != 5 ||
      static_cast<size_t>(used) != text.size())
    return false;
  parsed.known = true;
  identity = parsed;
  return true;
}
