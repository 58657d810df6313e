// The stamp as three lines of text: the day and the schedule's permission bits, the schedule's
// identity, the cache's identity.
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

}  // namespace

void WriteCacheStamp(const std::string& home, const DateTime& today, const FileIdentity& schedule, mode_t permissions) {
  FileIdentity cache = IdentityOfPath(ScheduleCachePath(home));
  bool settled = schedule.known && schedule.modifiedSeconds + SETTLED_SECONDS <= SystemClockMs() / 1000;
  if (!settled || !cache.known ||
      WriteWholeFile(StampPath(home), DayAndPermissions(today, permissions) + "\n" + IdentityText(schedule) + "\n" +
                                          IdentityText(cache) + "\n") != 0) {
    RemoveCacheStamp(home);
  }
}

bool CacheStampHolds(const std::string& home, const DateTime& today) {
  std::vector<TextLine> lines;
  if (!ReadTextLines(StampPath(home), lines) || lines.size() != 3) return false;
  FileIdentity schedule, cache;
  std::string schedulePath = home + HOME_SCHEDULE_FILE;
  return lines[0].text == DayAndPermissions(today, PermissionBitsOf(schedulePath)) &&
         ParseIdentityText(lines[1].text, schedule) &&
         ParseIdentityText(lines[2].text, cache) && SameFileState(schedule, IdentityOfPath(schedulePath)) &&
         SameFileState(cache, IdentityOfPath(ScheduleCachePath(home)));
}

void RemoveCacheStamp(const std::string& home) { std::remove(StampPath(home).c_str()); }
