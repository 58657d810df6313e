// The TZIDs of an event that are Windows zone names, put to their IANA zones through ICU's
// mapping of Windows zone names, so that libical finds them in the system's zone database.
#include "calendar_io/windows_zone.h"

#include <unicode/ucal.h>
#include <unicode/ustring.h>

#include <string>

namespace {

// The IANA zone ICU gives for the Windows zone name `name` (its zone for the world, region
// "001"), or empty when it is no Windows name.
std::string IanaZoneOf(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  UChar windows[128];
  u_strFromUTF8(windows, 128, nullptr, name, -1, &status);
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return "";
  UChar iana[128];
  int32_t length = ucal_getTimeZoneIDForWindowsID(windows, -1, nullptr, iana, 128, &status);
  if (U_FAILURE(status) || length <= 0 || length >= 128) return "";
  char utf8[512];
  u_strToUTF8(utf8, sizeof utf8, nullptr, iana, length, &status);
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return "";
  return utf8;
}

bool ZoneKnown(icalcomponent* calendar, const char* tzid) {
  return (calendar != nullptr && icalcomponent_get_timezone(calendar, tzid) != nullptr) ||
         icaltimezone_get_builtin_timezone(tzid) != nullptr;
}

}  // namespace

void NameWindowsZones(icalcomponent* event) {
  icalcomponent* calendar = icalcomponent_get_parent(event);
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_ANY_PROPERTY); p != nullptr;
       p = icalcomponent_get_next_property(event, ICAL_ANY_PROPERTY)) {
    icalparameter* tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
    if (tzid == nullptr || ZoneKnown(calendar, icalparameter_get_tzid(tzid))) continue;
    std::string iana = IanaZoneOf(icalparameter_get_tzid(tzid));
    if (!iana.empty() && icaltimezone_get_builtin_timezone(iana.c_str()) != nullptr) {
      icalparameter_set_tzid(tzid, iana.c_str());
    }
  }
}
