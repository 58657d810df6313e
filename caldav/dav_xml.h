// What a CalDAV server's XML answers say, read with libxml2: the collection's properties from a
// PROPFIND, the members with their ETags from a listing, and their iCalendar data from a multiget.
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
  bool gone = false;          // a sync-collection's removed member, or a multiget's missing one (404)
};

struct DavListing {
  std::string syncToken;      // a sync-collection's new token; empty from a calendar-query
  std::vector<DavMember> members;
  // The server stopped at a limit of its own (507 on the collection): the rest of the changes
  // come from a sync-collection from `syncToken`.
  bool truncated = false;
};

// False when `xml` is not a well-formed multistatus.
bool ReadCollectionProperties(std::string_view xml, CollectionProperties* properties);
bool ReadDavListing(std::string_view xml, DavListing* listing);

// The bodies of the requests: the properties asked of the collection; the listings, which ask
// only ETags: a sync-collection from `token` (empty for everything) and a calendar-query of
// every event; and a calendar-multiget of the data of the members at `hrefs`.
std::string PropertiesRequest();
std::string SyncCollectionRequest(std::string_view token);
std::string EtagQueryRequest();
std::string MultigetRequest(const std::vector<std::string_view>& hrefs);
