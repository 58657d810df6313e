// Which file a path names and in which state: device, inode, length and modification time, to
// tell whether a file is still the one read earlier.
#pragma once
#include <cstdint>
#include <string>

struct FileIdentity {
  bool known = false;   // false when the file could not be looked at
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedSeconds = 0;
  int64_t modifiedNanoseconds = 0;
};

// The identity of an open file (as it was read) and of the file a path names now.
FileIdentity IdentityOfOpenFile(int fd);
FileIdentity IdentityOfPath(const std::string& path);

// Whether anything has the name: a file, a directory, or a link even to nothing.
bool NameTaken(const std::string& path);

// Both known and equal in every part.
bool SameFileState(const FileIdentity& a, const FileIdentity& b);

// As one line of numbers, and back; false when the text is no such line.
std::string IdentityText(const FileIdentity& identity);
bool ParseIdentityText(const std::string& text, FileIdentity& identity);
