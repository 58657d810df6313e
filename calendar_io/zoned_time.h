// The instant of a wall-clock time in its time zone, with RFC 5545's reading of the times a change
// of the zone's offset skips or shows twice.
#pragma once
#include <libical/ical.h>

#include <ctime>

// The seconds since 1970 (UTC) of `wall`, a date-time with its zone (not floating, not a date). A
// time the clock skips (summer time begins) is read with the offset before the gap, so 02:30 in
// New York on the day the clock goes from 02:00 to 03:00 is 03:30 there; a time it shows twice
// (summer time ends) is its first occurrence.
time_t ZonedSeconds(const icaltimetype& wall);
