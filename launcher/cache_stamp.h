// QX3YOTEI.STP beside the schedule cache (cache_place.h): the day the cache was built for and the schedule file
// and the cache as they were then, so that a later start of the same day on the same schedule
// takes the cache as it is instead of reading the whole schedule again.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "machine/clock.h"
#include "system/file_identity.h"

// The files a cache is made from: the schedule, then each calendar's file in the view's order.
// Each is stamped as it was when read, or as not read (missing, left out); only the schedule's
// identity is stamped where there are no calendars, as before there were any.
//
// Writes the stamp of the cache just built for `today` from the files as `read` gives them (their
// identities when they were opened), the cache made with `permissions`. No stamp is left when it
// cannot be written, or when a file was changed so shortly before that a later change might keep
// its modification time: the next start builds the cache again then.
void WriteCacheStamp(const std::string& home, const DateTime& today, const std::vector<FileIdentity>& read,
                     mode_t permissions);

// True when the stamp is there and whole, of `today` and of `permissions` (the bits the cache
// takes from the files read), and the files at `paths` (in the order of `read` above) and the
// cache are all exactly as it recorded (device, inode, length, modification time; a file not read
// then is still not there); on any doubt false.
bool CacheStampHolds(const std::string& home, const DateTime& today, const std::vector<std::string>& paths,
                     mode_t permissions);

// Removes the stamp; a missing one is no error.
void RemoveCacheStamp(const std::string& home);
