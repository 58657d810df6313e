// Why a file could not be written, in words for a message: the disk full, the file size limit,
// a link that leads nowhere.
#pragma once
#include <string>

// The reason a write at or beside `path` failed with errno's value `error`: a `path` that is a
// link to nothing or a loop of links says so whatever the error, since nothing can be written
// beside what it does not name; otherwise the error's own words ("the disk is full").
std::string WriteFailureReason(const std::string& path, int error);
