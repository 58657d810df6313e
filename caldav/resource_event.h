// A resource of the collection read as the import reads a file: its UID and the schedule lines its
// events make, the rule and the instances that replace some of its dates together.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "caldav/sync_plan.h"

// The event of the resource `href` with ETag `etag` and data `calendar`; not readable when the
// data is missing or no iCalendar. The import's notes of it go to `notes`.
RemoteEvent ReadResource(const std::string& href, const std::string& etag, std::string_view calendar,
                         const CalendarDate& today, std::vector<std::string>* notes);
