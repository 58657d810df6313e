// Wall-clock times of a zone to instants: the offsets the zone has around the time, asked of
// libical by instant, which is never ambiguous.
#include "calendar_io/zoned_time.h"

#include <algorithm>

namespace {

constexpr time_t SECONDS_PER_DAY = 86400;

// The zone's offset from UTC, in seconds, at the instant `seconds`.
int OffsetAt(icaltimezone* zone, time_t seconds) {
  icaltimetype utc = icaltime_from_timet_with_zone(seconds, 0, icaltimezone_get_utc_timezone());
  int isDaylight = 0;
  return icaltimezone_get_utc_offset_of_utc_time(zone, &utc, &isDaylight);
}

}  // namespace

time_t ZonedSeconds(const icaltimetype& wall) {
  icaltimezone* zone = const_cast<icaltimezone*>(wall.zone);
  icaltimetype plain = wall;
  plain.zone = nullptr;
  // The wall-clock time counted as if it were UTC: the instant is that less the offset in force.
  time_t asUtc = icaltime_as_timet(plain);
  // A zone changes its offset at most once in a day: the offsets a day before and a day after
  // are the ones the time can have.
  int before = OffsetAt(zone, asUtc - SECONDS_PER_DAY);
  int after = OffsetAt(zone, asUtc + SECONDS_PER_DAY);
  time_t withBefore = asUtc - before;
  time_t withAfter = asUtc - after;
  bool beforeHolds = OffsetAt(zone, withBefore) == before;
  bool afterHolds = OffsetAt(zone, withAfter) == after;
  if (beforeHolds && afterHolds) return std::min(withBefore, withAfter);
  if (afterHolds) return withAfter;
  // Either the offset before holds, or the time is in a gap, which takes the offset before it.
  return withBefore;
}
