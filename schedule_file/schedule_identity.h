// A schedule's own identity, which the UIDs of its export carry: a random name made once and kept
// in "yotei.id" beside the schedule, so that it goes with the schedule when it is moved or copied
// with the files beside it, and no other schedule has it.
#pragma once
#include <string>

// The record's name beside the schedule file (as yotei.uid is), one line for each schedule of the
// directory: "<32 hexadecimal digits> <the schedule's absolute path when it was made>".
constexpr char SCHEDULE_IDENTITY_NAME[] = "yotei.id";

// The schedule's absolute path with its links followed (as given when it cannot be found): where
// its identity is kept, and what its export named it by before it kept one.
std::string ScheduleRealPath(const std::string& schedulePath);

struct KeptIdentity {
  std::string name;     // 32 lower-case hexadecimal digits; empty when none is kept
  std::string madeAt;   // the schedule's absolute path when it was made
};

// The identity kept for the schedule `schedulePath`, found by its file name beside it (symbolic
// links followed, so every name of the file has the one identity).
KeptIdentity ReadScheduleIdentity(const std::string& schedulePath);

// As ReadScheduleIdentity, made and kept first when there is none; an empty name when none can be
// kept (a directory that cannot be written). Two programs making one at once agree on the first
// line written.
KeptIdentity MakeScheduleIdentity(const std::string& schedulePath);
