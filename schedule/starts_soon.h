// When a timed entry starts as seen from now: the one rule of "due" for the reminder of the
// launcher and for planedt --due.
#pragma once

constexpr int MINUTES_PER_DAY = 24 * 60;

// Minutes from now (`nowMinutes` since today's midnight, whole minutes) to a start at hour:minute
// `dayOffset` days from today; negative when it lies before the current minute.
constexpr int MinutesToStart(int dayOffset, int hour, int minute, int nowMinutes) {
  return dayOffset * MINUTES_PER_DAY + hour * 60 + minute - nowMinutes;
}

// Due: starting in one of the next `window` minutes, not in the current one (window 10 at 09:50
// takes 09:51 to 10:00). A check every `window` minutes thus meets each start once, and an entry
// that is starting is no longer coming.
constexpr bool StartsWithin(int minutesToStart, int window) { return minutesToStart > 0 && minutesToStart <= window; }
