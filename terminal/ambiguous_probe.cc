// The probe of how the terminal draws East Asian ambiguous characters, and the parse of its answer.
#include "terminal/ambiguous_probe.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// The answer of a terminal that is there comes at once; one that never answers must not hold
// up the start for long.
constexpr int ANSWER_TIMEOUT_MS = 100;
// An answer already begun is finished by the terminal in one go; its rest is waited for this
// much longer, so that it does not come later and count as keys.
constexpr int ANSWER_REST_TIMEOUT_MS = 1000;
// The row of the probe's character: an answer for row 1 (ESC [ 1 ; 3 R) would read as a
// modified F3 key if it came too late, one for any other row is no key.
constexpr int PROBE_ROW = 2;
constexpr int PROBE_COLUMN = 1;
// A report longer than this is none (rows and columns of at most five digits).
constexpr size_t MAX_REPORT = 14;

int64_t MonotonicMs() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The report starting at bytes[0] (an ESC), as far as the bytes go.
CursorReport ReportAt(std::string_view bytes) {
  CursorReport report;
  int values[2] = {0, 0};
  int value = 0;
  size_t digits = 0;
  for (size_t i = 1; i < bytes.size() && i < MAX_REPORT; ++i) {
    char c = bytes[i];
    if (i == 1) {
      if (c != '[') return report;
    } else if (c >= '0' && c <= '9') {
      values[value] = values[value] * 10 + (c - '0');
      if (++digits > 5) return report;
    } else if (c == ';' && value == 0 && digits > 0) {
      value = 1;
      digits = 0;
    } else if (c == 'R' && value == 1 && digits > 0) {
      report.status = REPORT_FOUND;
      report.length = i + 1;
      report.row = values[0];
      report.column = values[1];
      return report;
    } else {
      return report;
    }
  }
  // ESC and ESC [ alone may as well be keys; a digit after them begins a report.
  if (bytes.size() >= 3 && bytes.size() < MAX_REPORT) report.status = REPORT_PARTIAL;
  return report;
}

bool Write(const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t written = write(STDOUT_FILENO, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

// Reads standard input into `bytes` until a whole report is among them or the time is up; the
// rest of a report already begun is waited for once more, so that no part of it is left over to
// be read as keys.
CursorReport ReadAnswer(std::string* bytes) {
  int64_t deadline = MonotonicMs() + ANSWER_TIMEOUT_MS;
  bool extended = false;
  while (true) {
    CursorReport report = FindCursorReport(*bytes);
    if (report.status == REPORT_FOUND) return report;
    int64_t left = deadline - MonotonicMs();
    if (left <= 0) {
      if (report.status != REPORT_PARTIAL || extended) return report;
      extended = true;
      deadline += ANSWER_REST_TIMEOUT_MS;
      continue;
    }
    struct pollfd input = {STDIN_FILENO, POLLIN, 0};
    int ready = poll(&input, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    if ((input.revents & POLLIN) == 0) return report;
    char buffer[256];
    ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count > 0) {
      bytes->append(buffer, static_cast<size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      return report;
    }
  }
}

AmbiguousWidth Probe(std::string* typedAhead) {
  // The cursor to a known place, one box-drawing character (U+2500), and the question.
  char question[32];
  int length = std::snprintf(question, sizeof question, "\x1b[%d;%dH\xe2\x94\x80\x1b[6n", PROBE_ROW, PROBE_COLUMN);
  if (length <= 0 || !Write(question, static_cast<size_t>(length))) return AMBIGUOUS_NARROW;
  std::string bytes;
  CursorReport report = ReadAnswer(&bytes);
  // A report cut short is dropped too: its rest, should it ever come, is no key either.
  if (report.status != REPORT_NONE) bytes.erase(report.start, report.length > 0 ? report.length : std::string::npos);
  typedAhead->append(bytes);
  return WidthOfProbeAnswer(report);
}

}  // namespace

CursorReport FindCursorReport(std::string_view bytes) {
  for (size_t start = bytes.find('\x1b'); start != std::string_view::npos; start = bytes.find('\x1b', start + 1)) {
    CursorReport report = ReportAt(bytes.substr(start));
    if (report.status != REPORT_NONE) {
      report.start = start;
      return report;
    }
  }
  return CursorReport{};
}

AmbiguousWidth WidthOfProbeAnswer(const CursorReport& report) {
  bool wide = report.status == REPORT_FOUND && report.row == PROBE_ROW && report.column == PROBE_COLUMN + 2;
  return wide ? AMBIGUOUS_WIDE : AMBIGUOUS_NARROW;
}

AmbiguousWidth FindAmbiguousWidth(std::string* typedAhead) {
  const char* setting = std::getenv("QX_AMBIGUOUS");
  if (setting != nullptr && std::strcmp(setting, "wide") == 0) return AMBIGUOUS_WIDE;
  if (setting != nullptr && std::strcmp(setting, "narrow") == 0) return AMBIGUOUS_NARROW;
  if (!isatty(STDIN_FILENO)) return AMBIGUOUS_NARROW;
  return Probe(typedAhead);
}
