// Where a home's schedule cache and its stamp are kept: in the home, or, where the home cannot
// hold them (a read-only home), in a folder of the user's own for that home, so that the panel and
// the coming schedule still work.
#pragma once
#include <string>

// The directory, ending with "/": the home when it is writable; else a folder named after the
// home's device and inode in $XDG_RUNTIME_DIR/qxmenu/, else in ${TMPDIR:-/tmp}/qxmenu-UID/, each
// private to the user; the home again when none of them can be made (no cache can be kept then).
std::string ScheduleCacheDirectory(const std::string& home);

// QX3YOTEI.TMP there.
std::string ScheduleCachePath(const std::string& home);

// Whether the cache can be made where ScheduleCacheDirectory puts it.
bool ScheduleCacheCanBeKept(const std::string& home);
