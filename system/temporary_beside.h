// Work files of a program that must fit where its result goes: a temporary file without a name
// in the directory of the file it works on, never in /tmp.
#pragma once
#include <cstdio>
#include <string>

// A new temporary file open for reading and writing in the directory that holds the file `path`
// names in the end (through its links), or `path`'s own directory while nothing stands at
// `path`; it has no name, so it goes with the process however that ends. Where the file system
// cannot make one without a name, it is made as `prefix`'s name and six characters beside it and
// its name removed at once (a kill in between leaves one for the lock holder's clean-up). Null
// when it cannot be made (a link that leads nowhere, a directory that cannot be written), errno
// then says why.
std::FILE* OpenTemporaryBeside(const std::string& path, const std::string& prefix);
