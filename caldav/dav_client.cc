// The requests through one libcurl easy handle: its own reading of .netrc, its TLS verification,
// its timeouts; only the checks libcurl does not make are made here.
#include "caldav/dav_client.h"

#include <curl/curl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <mutex>

#include "system/loopback_host.h"
#include "system/write_steps.h"

// Sends one request at a time to a calendar server and turns whatever goes wrong, in libcurl or in
// the HTTP status, into one DavFault with a detail for its message. Open must succeed before Send
// or UrlOf, since it checks the URL and stores the collection URL, the .netrc path and the lookup
// result they rely on. Send fills a fresh DavAnswer through the two callbacks, while the curl
// handle and basicAsked_ carry the connection and the learnt login scheme from one request to the
// next.
struct DavClient::Handle {
  CURL* curl = nullptr;
};

namespace {

// libcurl hands the body over in pieces, so each is appended. Returning anything but the full byte
// count would make it abort the transfer.
size_t KeepBody(char* data, size_t size, size_t count, void* answer) {
  static_cast<DavAnswer*>(answer)->body.append(data, size * count);
  return size * count;
}

// The value of the header line `line` when it is the header `name` (lower case, with its colon).
bool HeaderValue(std::string_view line, std::string_view name, std::string* value) {
  if (line.size() <= name.size()) return false;
  // Header names are case-insensitive, so "ETag:" and "etag:" both match. Only the line is
  // lowered, hence `name` must be lower case already. On a mismatch `value` keeps what it had.
  for (size_t i = 0; i < name.size(); i++) {
    if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) return false;
  }
  line.remove_prefix(name.size());
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.remove_suffix(1);
  *value = line;
  return true;
}

// Called once per header line, with the status line and the closing blank line among them; those
// match neither name and pass by.
size_t KeepHeaders(char* data, size_t size, size_t count, void* to) {
  std::string_view line(data, size * count);
  DavAnswer* answer = static_cast<DavAnswer*>(to);
  if (!HeaderValue(line, "etag:", &answer->etag)) HeaderValue(line, "last-modified:", &answer->lastModified);
  return size * count;
}

// The part of a URL, empty when it has none.
std::string UrlPart(CURLU* url, CURLUPart part) {
  // curl_url_get allocates the string, so it is copied and then released with curl_free.
  char* value = nullptr;
  if (curl_url_get(url, part, &value, 0) != CURLUE_OK || value == nullptr) return "";
  std::string text = value;
  curl_free(value);
  return text;
}

// Single codes are tested before the ranges that contain them: 412 gives CHANGED, 404 falls to
// UNEXPECTED, 503 to SERVER_ERROR. A 3xx gives NONE, so a caller that cares about redirects must
// look at the status.
DavFault FaultOfStatus(long status) {
  if (status == 401) return DavFault::REFUSED_LOGIN;
  if (status == 403) return DavFault::FORBIDDEN;
  if (status == 412) return DavFault::CHANGED;
  if (status >= 500) return DavFault::SERVER_ERROR;
  if (status >= 400) return DavFault::UNEXPECTED;
  return DavFault::NONE;
}

// The connect timeout and the low-speed limit set in Send both end as CURLE_OPERATION_TIMEDOUT, so
// both are told as TIMEOUT.
DavFault FaultOfCurl(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return DavFault::TIMEOUT;
    case CURLE_PARTIAL_FILE:
      return DavFault::CUT_SHORT;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
      return DavFault::UNREACHABLE;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
      return DavFault::TLS;
    default:
      return DavFault::UNEXPECTED;
  }
}

}  // namespace

DavClient::DavClient() : handle_(new Handle) {
  // The global set-up must come before the first easy handle and run once per process; the
  // once_flag keeps that so when several clients are made, even from different threads.
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  handle_->curl = curl_easy_init();
}

// Defined here, where Handle is complete, because unique_ptr has to delete it. The CURL pointer
// inside is a raw one and needs its own clean-up.
DavClient::~DavClient() {
  if (handle_->curl != nullptr) curl_easy_cleanup(handle_->curl);
}

DavFault DavClient::Open(const std::string& collectionUrl, const std::string& home, std::string* detail) {
  *detail = collectionUrl;
  CURLU* url = curl_url();
  // With no flags libcurl guesses no scheme, so "host/cal/" does not parse and ends as BAD_URL.
  bool parsed = curl_url_set(url, CURLUPART_URL, collectionUrl.c_str(), 0) == CURLUE_OK;
  std::string scheme = parsed ? UrlPart(url, CURLUPART_SCHEME) : "";
  std::string host = parsed ? UrlPart(url, CURLUPART_HOST) : "";
  bool credentials = parsed && (!UrlPart(url, CURLUPART_USER).empty() || !UrlPart(url, CURLUPART_PASSWORD).empty());
  collectionPath_ = parsed ? UrlPart(url, CURLUPART_PATH) : "";
  curl_url_cleanup(url);
  if (!parsed || (scheme != "http" && scheme != "https") || host.empty()) return DavFault::BAD_URL;
  // The detail so far is the whole URL, password included; it is replaced so that the message does
  // not show it.
  if (credentials) {
    *detail = "a user or password in the URL; they belong in ~/.netrc";
    return DavFault::BAD_URL;
  }
  if (scheme == "http" && !IsLoopbackHost(host)) {
    *detail = host;
    return DavFault::PLAIN_HTTP;
  }
  // A collection's URL names a folder; its members' hrefs are resolved against it.
  collectionUrl_ = collectionUrl;
  // Resolving an href drops what follows the base's last slash: "a.ics" against "/cal" would give
  // "/a.ics", against "/cal/" it gives "/cal/a.ics".
  if (collectionUrl_.back() != '/') collectionUrl_ += '/';
  if (collectionPath_.empty() || collectionPath_.back() != '/') collectionPath_ += '/';
  netrcPath_ = home + "/.netrc";
  host_ = host;
  netrcEntry_ = LookUpNetrc(netrcPath_, host);
  *detail = netrcPath_;
  if (netrcEntry_ == NetrcEntry::NOT_A_FILE) return DavFault::NETRC_NOT_FILE;
  // Mode 0600 leaves 0 under the mask and passes; 0640 leaves 040 and is refused. A missing file
  // makes stat fail and passes too, since a server may ask for no login; Send tells of it if a 401
  // comes.
  struct stat info;
  // As curl refuses to trust such a file: a password others may read is no secret.
  if (stat(netrcPath_.c_str(), &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) return DavFault::NETRC_OPEN;
  return DavFault::NONE;
}

std::string DavClient::UrlOf(std::string_view href) const {
  // The base must be set first, because the second curl_url_set resolves against what the handle
  // already holds. An href libcurl rejects is appended to the collection URL unchanged.
  CURLU* url = curl_url();
  curl_url_set(url, CURLUPART_URL, collectionUrl_.c_str(), 0);
  // A relative href resolves against the collection, an absolute path against its server.
  std::string result = curl_url_set(url, CURLUPART_URL, std::string(href).c_str(), 0) == CURLUE_OK
                           ? UrlPart(url, CURLUPART_URL)
                           : collectionUrl_ + std::string(href);
  curl_url_cleanup(url);
  return result;
}

// For comparing only, not for sending: a decoded "%2F" can no longer be told from a real slash.
// Decoding is a single pass, so "%2540" becomes "%40" and stops there, and a "%" without two hex
// digits after it stays as it is.
std::string DavClient::ResourceOf(std::string_view href) const {
  std::string url = UrlOf(href);
  std::string decoded;
  for (size_t i = 0; i < url.size(); i++) {
    if (url[i] == '%' && i + 2 < url.size() && std::isxdigit(static_cast<unsigned char>(url[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(url[i + 2]))) {
      decoded.push_back(static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      decoded.push_back(url[i]);
    }
  }
  return decoded;
}

DavAnswer DavClient::Send(const DavRequest& request) {
  // A kill between two requests is a step a test can stop the sync at.
  WriteStep();
  DavAnswer answer;
  CURL* curl = handle_->curl;
  // Drops the last request's options, its body and its pointers to a finished answer among them,
  // but keeps live connections. Every option a request needs must therefore be set again below.
  curl_easy_reset(curl);
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect comes back as its 3xx answer instead of being followed to a URL that Open has not
  // checked.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
  curl_easy_setopt(curl, CURLOPT_NETRC_FILE, netrcPath_.c_str());
  // Once the server has asked for Basic alone, it is sent with each request without the 401 first.
  curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(basicAsked_ ? CURLAUTH_BASIC : CURLAUTH_BASIC | CURLAUTH_DIGEST));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, DAV_TIMEOUT_SECONDS);
  // Slow is no answer at all for that long; a large calendar coming in steadily is not cut off.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // Less than 1 byte per second for 30 seconds ends the transfer; there is no limit on its total
  // time.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, DAV_TIMEOUT_SECONDS);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "planedt");
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  // POSTFIELDS alone would make this a POST; the custom request above keeps `request.method`.
  // libcurl does not copy the body, so `request` must outlive the perform call, and the explicit
  // size lets the body hold zero bytes.
  if (!request.body.empty()) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }
  // libcurl keeps only a pointer to this list, so it may be freed only once the transfer is over.
  curl_slist* headers = nullptr;
  for (const std::string& header : request.headers) headers = curl_slist_append(headers, header.c_str());
  // libcurl would otherwise wait for a "100 Continue" before a large body.
  headers = curl_slist_append(headers, "Expect:");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, KeepBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, KeepHeaders);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer);
  char error[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  CURLcode code = curl_easy_perform(curl);
  curl_slist_free_all(headers);
  // On this path the status stays 0, and the body may hold the part that arrived before the
  // failure.
  if (code != CURLE_OK) {
    answer.fault = FaultOfCurl(code);
    answer.detail = error[0] != '\0' ? error : curl_easy_strerror(code);
    return answer;
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  // Equality, not a bit test: a server that offers Digest beside Basic leaves both allowed, so
  // libcurl can still choose Digest. A 401 teaches nothing, as the login did not succeed. A
  // request that needed no challenge reports 0 and leaves the flag as it was.
  long offered = 0;
  if (answer.status != 401 && curl_easy_getinfo(curl, CURLINFO_HTTPAUTH_AVAIL, &offered) == CURLE_OK &&
      offered == CURLAUTH_BASIC) {
    basicAsked_ = true;
  }
  answer.fault = FaultOfStatus(answer.status);
  answer.detail = request.method + " " + request.url + ": HTTP " + std::to_string(answer.status);
  // No password was sent: the cause is where it should have come from.
  if (answer.fault == DavFault::REFUSED_LOGIN && netrcEntry_ == NetrcEntry::NO_FILE) {
    answer.fault = DavFault::NO_NETRC;
    answer.detail = netrcPath_;
  } else if (answer.fault == DavFault::REFUSED_LOGIN && netrcEntry_ == NetrcEntry::NO_ENTRY) {
    answer.fault = DavFault::NETRC_NO_ENTRY;
    answer.detail = host_ + " in ~/.netrc (" + netrcPath_ + ")";
  }
  return answer;
}

// An empty HOME counts as unset, and "." is the last resort when the user has no password entry.
// getpwuid returns shared storage, so the directory is copied into the result at once.
std::string NetrcHome() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  const passwd* user = getpwuid(getuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : ".";
}

// What `detail` must hold depends on the fault: a host for PLAIN_HTTP, a path for NETRC_OPEN,
// libcurl's words or the status line for others. Pass the one that Open or Send set along with the
// fault. The switch has no default, so compilers can warn when a new fault lacks its message.
std::string DavFaultMessage(DavFault fault, const std::string& detail) {
  switch (fault) {
    case DavFault::NONE:
      return "";
    case DavFault::BAD_URL:
      return "not a calendar URL of http or https: " + detail;
    case DavFault::PLAIN_HTTP:
      return "plain http only to this machine; use https for " + detail;
    case DavFault::NETRC_OPEN:
      return detail + " may be read by others; make it the owner's alone (chmod 600)";
    case DavFault::NETRC_NOT_FILE:
      return detail + " is not a file; ~/.netrc is a file of lines \"machine HOST login USER password PASSWORD\"";
    case DavFault::NO_NETRC:
      return "the server asks for a user and password, and there is no ~/.netrc (" + detail + ") to give them";
    case DavFault::NETRC_NO_ENTRY:
      return "the server asks for a user and password, and there is no entry for " + detail;
    case DavFault::UNREACHABLE:
      return "the server cannot be reached (" + detail + ")";
    case DavFault::TIMEOUT:
      return "the server did not answer within " + std::to_string(DAV_TIMEOUT_SECONDS) + " s (" + detail + ")";
    case DavFault::CUT_SHORT:
      return "the server's answer was cut short (" + detail + ")";
    case DavFault::TLS:
      return "the server's certificate was not accepted (" + detail + ")";
    case DavFault::REFUSED_LOGIN:
      return "the server refused the user or password from ~/.netrc (" + detail + ")";
    case DavFault::FORBIDDEN:
      return "the server does not let the user of ~/.netrc at this calendar (" + detail + ")";
    case DavFault::CHANGED:
      return "the calendar kept changing on the server during the sync (" + detail + ")";
    case DavFault::SERVER_ERROR:
      return "the server failed (" + detail + ")";
    case DavFault::UNEXPECTED:
      return "unexpected answer from the server (" + detail + ")";
    case DavFault::MALFORMED:
      return "the server's answer is not the WebDAV XML it should be (" + detail + ")";
  }
  return detail;
}
