// Windows zone names (as Outlook writes in TZID without a VTIMEZONE) read as the IANA zones they
// stand for, by CLDR's table as ICU carries it.
#pragma once
#include <libical/ical.h>

// Gives every TZID of `event` (inside its VCALENDAR) that names a zone neither the file nor the
// system knows, but that is a Windows zone name ("Eastern Standard Time"), the name of its IANA
// zone ("America/New_York") where the system knows that one.
void NameWindowsZones(icalcomponent* event);
