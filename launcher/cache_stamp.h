// QX3YOTEI.STP beside the schedule cache (cache_place.h): the day the cache was built for and the schedule file
// and the cache as they were then, so that a later start of the same day on the same schedule
// takes the cache as it is instead of reading the whole schedule again.
#pragma once
#include <sys/types.h>

#include <string>

#include "machine/clock.h"
#include "system/file_identity.h"

// Writes the stamp of the cache just built for `today` from the schedule as `schedule` (its
// identity when it was opened) gives it, made with the schedule's permission bits. No stamp is left when it cannot be written, or when the
// schedule was changed so shortly before that a later change might keep its modification time:
// the next start builds the cache again then.
void WriteCacheStamp(const std::string& home, const DateTime& today, const FileIdentity& schedule, mode_t permissions);

// True when the stamp is there and whole, of `today`, and the schedule file and the cache are both
// exactly as it recorded (device, inode, length, modification time; the schedule's permission
// bits, which the cache takes); on any doubt false.
bool CacheStampHolds(const std::string& home, const DateTime& today);

// Removes the stamp; a missing one is no error.
void RemoveCacheStamp(const std::string& home);
