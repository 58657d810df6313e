// Building the schedule cache from a generated schedule of 100,000 mixed lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "tests/file_length.h"
#include "launcher/schedule_cache.h"
#include "machine/headless.h"
#include "machine/sjis.h"
#include "schedule/day_table.h"
#include "tests/temp_dir.h"

namespace {

// One line of every kind the editor writes, with now and then a mark, a long text or junk.
std::string GeneratedLine(std::mt19937& random) {
  char date[64];
  int month = 1 + static_cast<int>(random() % 12);
  // Stopping at 28 keeps the day valid in every month, February included.
  int day = 1 + static_cast<int>(random() % 28);
  // The hour runs from 0 to 22, so the hour + 1 used as an end time below is at most 23 and never
  // passes midnight.
  int hour = static_cast<int>(random() % 23);
  switch (random() % 10) {
    case 0: std::snprintf(date, sizeof date, "%s", WEEKDAY_NAMES[random() % 7]); break;
    case 1: std::snprintf(date, sizeof date, "%s@%02d:%02d-%02d:30", WEEKDAY_NAMES[random() % 7], hour, 0, hour + 1); break;
    case 2: std::snprintf(date, sizeof date, "**/%02d", day); break;
    case 3: std::snprintf(date, sizeof date, "%02d/%02d@%02d:00", month, day, hour); break;
    case 4: std::snprintf(date, sizeof date, "%02d/%02d@%02d:00-%02d:15", month, day, hour, hour + 1); break;
    case 5: std::snprintf(date, sizeof date, "2026/%02d/%02d", month, day); break;
    case 6: std::snprintf(date, sizeof date, "2026/%02d/%02d@%02d:45", month, day, hour); break;
    case 7: std::snprintf(date, sizeof date, "2027/%02d/%02d@%02d:00-%02d:00", month, day, hour, hour + 1); break;
    case 8: std::snprintf(date, sizeof date, "#%02d/%02d", month, day); break;
    default: std::snprintf(date, sizeof date, "no form here"); break;
  }
  std::string text = random() % 4 == 0 ? std::string(SJ("会議室で打ち合わせ、資料を持参すること")) : "meeting";
  return std::string(date) + "," + text + "\r\n";
}

// The schedule is written and the clock set before the loop, so the measured time covers the cache
// build alone.
void BM_BuildScheduleCache(benchmark::State& state) {
  TempDir directory("qxmenu-bench");
  const std::string& home = directory.path;
  // The fixed seed gives the same 100,000 lines on every run, which keeps timings comparable;
  // adding or reordering a draw in GeneratedLine changes the whole file.
  std::mt19937 random(42);
  std::string schedule;
  for (int line = 0; line < 100000; line++) schedule += GeneratedLine(random);
  directory.Write("QX3YOTEI.CFG", schedule);
  StartHeadless();
  // With this date as today, the generated 2027 lines all lie ahead, while 2026 lines do so only
  // from late December.
  SetFakeTime(2026, 12, 20, 10, 0, 0);
  for (auto _ : state) benchmark::DoNotOptimize(BuildScheduleCache(home));
  // Taken once after the loop, from the file's length divided by the fixed record size; the plain
  // concatenation needs home to end in a slash.
  state.counters["records"] = static_cast<double>(FileLength(home + "QX3YOTEI.TMP") / SCHEDULE_RECORD_BYTES);
}

}  // namespace

BENCHMARK(BM_BuildScheduleCache)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
