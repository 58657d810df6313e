// Why a file could not be written, in words for a one-line message: the disk full, the file size
// limit, a link that leads nowhere, a file system mounted read-only, rather than only the file's
// name.
#pragma once
#include <string>

// The reason a write at or beside `path` failed, from what stands at its name and from `error`, the
// errno the failed call left: a `path` that is a link to nothing or a loop of links says so
// whatever the error, since nothing can be written beside what it does not name; empty when
// neither tells one.
std::string WriteFailureReason(const std::string& path, int error);
