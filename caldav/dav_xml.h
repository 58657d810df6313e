// What a CalDAV server's XML answers say, read with libxml2: the collection's properties from a
// PROPFIND, and the members with their ETags and iCalendar data from a REPORT.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct CollectionProperties {
  bool isCalendar = false;    // its resourcetype holds a CalDAV calendar
  bool offersSync = false;    // sync-collection is among its supported reports
  bool missing = false;       // the answer's status for it is 404: nothing at that URL
};

// One member of the collection in a multistatus answer.
struct DavMember {
  std::string href;           // as the server wrote it (percent-encoded)
  std::string etag;
  std::string calendarData;   // the iCalendar object, empty when not sent
  bool gone = false;          // a sync-collection's removed member (status 404)
};

struct DavListing {
  std::string syncToken;      // a sync-collection's new token; empty from a calendar-query
  std::vector<DavMember> members;
};

// False when `xml` is not a well-formed multistatus.
bool ReadCollectionProperties(std::string_view xml, CollectionProperties* properties);
bool ReadDavListing(std::string_view xml, DavListing* listing);

// The bodies of the requests: the properties asked of the collection, a sync-collection from
// `token` (empty for everything) and a calendar-query of every event, each with ETags and data.
std::string PropertiesRequest();
std::string SyncCollectionRequest(std::string_view token);
std::string CalendarQueryRequest();
