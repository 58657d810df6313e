// HTTP requests to a CalDAV server through libcurl: credentials from ~/.netrc only, HTTPS
// verified, plain HTTP only to this machine, a timeout of its own for a server that stops answering.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "caldav/netrc.h"

// What went wrong with a request, or with the set-up before any; each has its own message.
enum class DavFault {
  NONE,
  BAD_URL,          // not an http(s) URL, or a user or password in it
  PLAIN_HTTP,       // http:// to a host that is not this machine
  NETRC_OPEN,       // ~/.netrc may be read or written by others
  NETRC_NOT_FILE,   // a directory or other non-file at ~/.netrc
  NO_NETRC,         // 401, and no ~/.netrc to give a user and password
  NETRC_NO_ENTRY,   // 401, and no entry in ~/.netrc for the server's host
  UNREACHABLE,      // no connection (the server is down, the name unknown)
  TIMEOUT,          // connected, but no answer within DAV_TIMEOUT_SECONDS
  CUT_SHORT,        // the connection ended before the answer was whole
  TLS,              // the server's certificate did not verify
  REFUSED_LOGIN,    // 401: the user or password
  FORBIDDEN,        // 403: a user the calendar is not open to
  CHANGED,          // 412: the resource changed since it was read
  SERVER_ERROR,     // 5xx
  UNEXPECTED,       // any other status where another was wanted
  MALFORMED,        // an answer that is not the XML it should be
};

// The seconds a server may take to connect, or stay silent in the middle of an answer.
constexpr long DAV_TIMEOUT_SECONDS = 30;

struct DavRequest {
  std::string method;
  std::string url;
  std::vector<std::string> headers;   // "Name: value"
  std::string body;                   // sent when not empty
};

struct DavAnswer {
  DavFault fault = DavFault::NONE;   // NONE for every answer with a status below 400 but 412
  long status = 0;
  std::string etag;                  // the ETag header, quotes and all, empty when none
  std::string lastModified;          // the Last-Modified header as sent, empty when none
  std::string body;
  std::string detail;                // for a message: the status or libcurl's words
};

// One connection's settings, kept across requests so that the connection is reused.
class DavClient {
 public:
  DavClient();
  ~DavClient();
  DavClient(const DavClient&) = delete;
  DavClient& operator=(const DavClient&) = delete;

  // Checks the collection's URL and the .netrc of `home` before any request: NONE, BAD_URL,
  // PLAIN_HTTP, NETRC_OPEN or NETRC_NOT_FILE, with `detail` for the message.
  DavFault Open(const std::string& collectionUrl, const std::string& home, std::string* detail);
  DavAnswer Send(const DavRequest& request);
  // The URL of an href the server gave (a path or a whole URL) on the collection's server.
  std::string UrlOf(std::string_view href) const;
  // That URL with its percent-escapes decoded: the same for two hrefs of one resource however the
  // server escaped each (a listing and a multiget need not agree).
  std::string ResourceOf(std::string_view href) const;
  // The path of the collection's URL, as the server's hrefs name it.
  const std::string& CollectionPath() const { return collectionPath_; }

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
  std::string collectionUrl_;
  std::string collectionPath_;
  std::string netrcPath_;
  std::string host_;
  // Looked up once: a 401 without an entry is told as the missing entry.
  NetrcEntry netrcEntry_ = NetrcEntry::NO_FILE;
  bool basicAsked_ = false;   // the server asked for Basic, and only for it
};

// The directory whose .netrc gives the logins: $HOME, else the user's home in the password database.
std::string NetrcHome();

// A one-line message for a fault, with its detail.
std::string DavFaultMessage(DavFault fault, const std::string& detail);
