// The names of the records kept beside a schedule file (what imports made, the last sync, a move
// of old entries), apart for each calendar of the home's folder of calendars.
#pragma once
#include <string>
#include <string_view>

// `name` ("yotei.uid") beside the schedule `schedulePath`; for a calendar's own file in the home's
// folder of calendars (cals/NAME.dat) NAME with the extension of `name` (cals/NAME.uid), since
// those files share one folder and no calendar may read or change another's record.
std::string RecordPath(std::string_view schedulePath, std::string_view name);
