// What the server said of the copy of a subscribed calendar last fetched (its ETag and
// Last-Modified), kept beside the calendar's file so that the next fetch asks only for a change.
#pragma once
#include <string>

// The record's name beside the calendar's file (cals/NAME.etg in the folder of calendars).
constexpr char FETCH_VALIDATORS_NAME[] = "yotei.etg";

struct FetchValidators {
  std::string address;        // the address they were given for
  std::string etag;           // as the server sent it, quotes and all; empty when none
  std::string lastModified;   // as the server sent it; empty when none
};

// The validators kept beside `schedulePath` for `address`; empty ones when there are none, they
// are for another address, or the calendar's file is not there (a copy gone is fetched whole).
FetchValidators ReadFetchValidators(const std::string& schedulePath, const std::string& address);
// Keeps them, replacing those kept before; 0 written, 1 not (the next fetch is then a whole one).
int WriteFetchValidators(const std::string& schedulePath, const FetchValidators& validators);
