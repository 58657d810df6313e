// Directories a program may keep its files in: whether one can be written, and one of this user's
// alone, made when missing, where nobody else can plant or read a file.
#pragma once
#include <string>

// Whether this process may make files in the directory (permission bits and read-only mounts).
bool DirectoryWritable(const std::string& path);

// Makes `path` with mode 0700 when nothing stands there. True when it is then a directory (not a
// symbolic link) of this user's that nobody else may enter or write; false otherwise, and nothing
// else at that name is touched.
bool MakePrivateDirectory(const std::string& path);

// The numeric id of the user this process runs as.
unsigned CurrentUserId();
