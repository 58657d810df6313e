// Fuzzes the schedule file readers: the line split and the date-part parse on any bytes, and the
// cache built from a whole file: records of 94 bytes, day offsets 0-18, texts NUL-terminated.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "launcher/schedule_cache.h"
#include "machine/headless.h"
#include "schedule/date_spec.h"
#include "tests/temp_dir.h"

namespace {

// One directory serves all inputs of the process. File names are appended to the path directly, so
// it has to end with a slash.
const std::string& Home() {
  static TempDir home("qx-fuzz-schedule");
  return home.path;
}

void CheckLine(const std::string& line) {
  ScheduleLine split = SplitScheduleLine(line);
  if (split.datePart.find(',') != std::string::npos) std::abort();
  if (split.text.find('\n') != std::string::npos) std::abort();
  if (split.datePart.size() + split.text.size() > line.size()) std::abort();
  DateSpec parsed = ParseDatePart(split.datePart, 2026);
  if (parsed.importance != 0 && parsed.importance != 1) std::abort();
  if (parsed.weekday < -1 || parsed.weekday > 6) std::abort();
  // The importance, 0 or 1, doubles as the number of leading bytes to skip before the length picks
  // a date form. A length of no form must leave the defaults: year 2025, one less than the 2026
  // passed in, month and day 0, start hour -1.
  std::string body = split.datePart.substr(parsed.importance);
  if (DateFormByLength(body.size()) < 0 && (parsed.year != 2025 || parsed.month != 0 || parsed.day != 0 || parsed.startHour != -1))
    std::abort();
}

void CheckCache() {
  std::ifstream in(Home() + "QX3YOTEI.TMP", std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  std::string cache = out.str();
  // Whole records only, which also keeps the fixed offsets below inside the string; an empty cache
  // passes.
  if (cache.size() % SCHEDULE_RECORD_BYTES != 0) std::abort();
  for (size_t at = 0; at < cache.size(); at += SCHEDULE_RECORD_BYTES) {
    auto word = [&](size_t offset) {
      // Low byte first: 34 12 reads as 0x1234, and FF FF as -1, which the range checks then catch.
      return static_cast<int16_t>(static_cast<uint8_t>(cache[at + offset]) | (static_cast<uint8_t>(cache[at + offset + 1]) << 8));
    };
    if (word(0) < 0 || word(0) > 2) std::abort();
    if (word(2) < 0 || word(2) >= CACHE_DAYS) std::abort();
    if (word(92) != 0 && word(92) != 1) std::abort();
    // The text field is bytes 12 to 91, so at most 79 bytes and a NUL. The search can run on into
    // later records, hence the upper bound.
    size_t end = cache.find('\0', at + 12);
    if (end == std::string::npos || end >= at + 92) std::abort();
    for (size_t i = end; i < at + 92; ++i)
      if (cache[i] != '\0') std::abort();
  }
}

}  // namespace

// The cache reads today's date, from the headless clock here (2026-12-20).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartHeadless();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  // With <= an empty input, or the empty rest after a final newline, is still checked as a line.
  while (start <= input.size()) {
    size_t end = input.find('\n', start);
    CheckLine(input.substr(start, end == std::string::npos ? std::string::npos : end - start + 1));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  {
    // The block closes the stream, so the schedule is fully written before the cache is built from
    // it.
    std::ofstream out(Home() + "QX3YOTEI.CFG", std::ios::binary | std::ios::trunc);
    out << input;
  }
  if (BuildScheduleCache(Home()) != 0) std::abort();
  CheckCache();
  return 0;
}
