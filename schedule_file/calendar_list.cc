// The reader of QX3_CALS.CFG: each line checked on its own, so that one bad line costs only itself.
#include "schedule_file/calendar_list.h"

#include <sys/stat.h>

#include <cerrno>
#include <cctype>
#include <string_view>

#include "home/home_files.h"
#include "machine/dos_text.h"
#include "system/loopback_host.h"

namespace {

bool IsCalendarName(std::string_view name) {
  if (name.empty() || name.size() > 8) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Names that differ only in case are one name: the copies beside the home would share a file on
// a file system that ignores case.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The scheme of an address ("https" of "https://..."), empty for a path.
std::string_view AddressScheme(std::string_view source) {
  size_t end = source.find("://");
  if (end == std::string_view::npos || end == 0) return {};
  for (char c : source.substr(0, end)) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
  }
  return source.substr(0, end);
}

// Why an address may not be used, empty when it may.
std::string AddressFault(std::string_view address) {
  std::string_view scheme = AddressScheme(address);
  std::string_view host = UrlHost(address);
  if ((scheme != "http" && scheme != "https") || host.empty()) return "not an http:// or https:// address";
  if (scheme == "http" && !IsLoopbackHost(host)) return "http:// only to this machine, https:// elsewhere";
  return "";
}

struct SourceKind {
  std::string_view prefix;
  CalendarKind kind;
};
constexpr SourceKind SOURCE_KINDS[] = {
    {"file:", CalendarKind::FILE},
    {"ics:", CalendarKind::ICS},
    {"caldav:", CalendarKind::CALDAV},
};

// Why the source is not taken, empty when it is.
std::string SourceFault(CalendarKind kind, std::string_view source) {
  if (source.empty()) return "no source after the kind";
  switch (kind) {
    case CalendarKind::FILE:
      return "";
    case CalendarKind::ICS:
      // A path is an .ics file; anything with a scheme must be an address that may be fetched.
      return AddressScheme(source).empty() ? "" : AddressFault(source);
    case CalendarKind::CALDAV:
      return AddressFault(source);
  }
  return "";
}

// Why the line is not taken, empty when it is; `calendar` is filled when it is.
std::string ReadCalendarLine(std::string_view line, const std::vector<CalendarSource>& before, CalendarSource& calendar) {
  size_t comma = line.find(',');
  if (comma == std::string_view::npos) return "not NAME,SOURCE";
  std::string_view name = line.substr(0, comma);
  std::string_view source = line.substr(comma + 1);
  if (!IsCalendarName(name)) return "the name must be 1-8 letters or digits";
  for (const CalendarSource& earlier : before) {
    if (SameName(earlier.name, name)) return "a second calendar named " + earlier.name;
  }
  for (const SourceKind& kind : SOURCE_KINDS) {
    if (source.substr(0, kind.prefix.size()) != kind.prefix) continue;
    std::string_view rest = source.substr(kind.prefix.size());
    std::string fault = SourceFault(kind.kind, rest);
    if (!fault.empty()) return fault;
    calendar = CalendarSource{std::string(name), kind.kind, std::string(rest)};
    return "";
  }
  return "the source must begin with file:, ics: or caldav:";
}

bool IsBlank(std::string_view line) {
  for (char c : line) {
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

}  // namespace

CalendarList ReadCalendarList(const std::string& home) {
  CalendarList list;
  std::vector<TextLine> lines;
  std::string path = home + CALENDAR_LIST_FILE;
  if (!ReadTextLines(path, lines)) {
    struct stat info;
    if (stat(path.c_str(), &info) == 0 || errno != ENOENT) list.problems.push_back(std::string(CALENDAR_LIST_FILE) + " cannot be read");
    return list;
  }
  for (size_t i = 0; i < lines.size(); i++) {
    std::string_view line = lines[i].text;
    if (IsBlank(line) || line.front() == ';') continue;
    CalendarSource calendar;
    std::string fault = ReadCalendarLine(line, list.calendars, calendar);
    if (fault.empty()) {
      list.calendars.push_back(std::move(calendar));
    } else {
      list.problems.push_back(std::string(CALENDAR_LIST_FILE) + " line " + std::to_string(i + 1) + ": " + fault);
    }
  }
  return list;
}

std::string CalendarSchedulePath(const std::string& home, const CalendarSource& calendar) {
  std::string directory = home.empty() || home.back() == '/' ? home : home + "/";
  if (calendar.kind != CalendarKind::FILE) return directory + CALENDAR_COPIES_DIRECTORY + calendar.name + ".dat";
  if (!calendar.source.empty() && calendar.source.front() == '/') return calendar.source;
  return directory + calendar.source;
}
