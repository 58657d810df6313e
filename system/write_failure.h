// Why a file could not be written, in words for a one-line message: the disk full, a link that
// leads nowhere, a file system mounted read-only, rather than only the file's name.
#pragma once
#include <string>

// The reason a write of `path` failed, from what stands at its name and from `error`, the errno
// the failed call left; empty when neither tells one.
std::string WriteFailureReason(const std::string& path, int error);
