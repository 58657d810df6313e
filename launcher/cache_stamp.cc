// The stamp as lines of text: the day and the cache's permission bits, the schedule's identity,
// the cache's identity, then that of each calendar's file.
#include "launcher/cache_stamp.h"

#include <cstdio>

#include "home/home_files.h"
#include "launcher/cache_place.h"
#include "machine/dos_text.h"
#include "system/file_replace.h"

namespace {

// Two seconds between the schedule's last change and the build: a file system keeps modification
// times in steps that can be that coarse, and a change within the same step would go unseen.
constexpr int64_t SETTLED_SECONDS = 2;

std::string StampPath(const std::string& home) { return ScheduleCacheDirectory(home) + SCHEDULE_CACHE_STAMP; }

std::string DayAndPermissions(const DateTime& day, mode_t permissions) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %04o", day.year, day.month, day.day, static_cast<unsigned>(permissions));
  return text;
}

// A file's state, or that it was not read.
std::string StampedIdentity(const FileIdentity& identity) { return identity.known ? IdentityText(identity) : "none"; }

}  // namespace

void WriteCacheStamp(const std::string& home, const DateTime& today, const std::vector<FileIdentity>& read,
                     mode_t permissions) {
  FileIdentity cache = IdentityOfPath(ScheduleCachePath(home));
  int64_t now = SystemClockMs() / 1000;
  bool settled = cache.known && !read.empty();
  std::string files;
  for (size_t i = 0; i < read.size(); i++) {
    settled = settled && (!read[i].known || read[i].modifiedSeconds + SETTLED_SECONDS <= now);
    files += StampedIdentity(read[i]) + "\n";
    // The cache's own line stands third, where it stood before calendars were stamped.
    if (i == 0) files += IdentityText(cache) + "\n";
  }
  if (!settled || WriteWholeFile(StampPath(home), DayAndPermissions(today, permissions) + "\n" + files) != 0) {
    RemoveCacheStamp(home);
  }
}

bool CacheStampHolds(const std::string& home, const DateTime& today, const std::vector<std::string>& paths,
                     mode_t permissions) {
  std::vector<TextLine> lines;
  if (paths.empty() || !ReadTextLines(StampPath(home), lines) || lines.size() != paths.size() + 2) return false;
  FileIdentity cache;
  if (lines[0].text != DayAndPermissions(today, permissions) || !ParseIdentityText(lines[2].text, cache) ||
      !SameFileState(cache, IdentityOfPath(ScheduleCachePath(home))))
    return false;
  for (size_t i = 0; i < paths.size(); i++) {
    if (lines[i == 0 ? 1 : i + 2].text != StampedIdentity(IdentityOfPath(paths[i]))) return false;
  }
  return true;
}

void RemoveCacheStamp(const std::string& home) { std::remove(StampPath(home).c_str()); }
