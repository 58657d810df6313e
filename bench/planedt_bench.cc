// The schedule editor on a generated file of 100,000 lines: sorting it, and re-reading the window.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "machine/sjis.h"
#include "planedt/line_window.h"
#include "planedt/sort_schedule.h"
#include "planedt/temp_rewrite.h"
#include "schedule/day_table.h"
#include "tests/temp_dir.h"

namespace {

constexpr int kLines = 100000;

// A line of one of the nine forms in random order, some important, some with a longer text.
std::string RandomScheduleLine(std::mt19937& random) {
  char date[64];
  int year = 1995 + static_cast<int>(random() % 5), month = 1 + static_cast<int>(random() % 12);
  int day = 1 + static_cast<int>(random() % 28), hour = static_cast<int>(random() % 23);
  switch (random() % 9) {
    case 0: std::snprintf(date, sizeof date, "%04d/%02d/%02d", year, month, day); break;
    case 1: std::snprintf(date, sizeof date, "%04d/%02d/%02d@%02d:15", year, month, day, hour); break;
    case 2: std::snprintf(date, sizeof date, "%04d/%02d/%02d@%02d:00-%02d:30", year, month, day, hour, hour + 1); break;
    case 3: std::snprintf(date, sizeof date, "%02d/%02d", month, day); break;
    case 4: std::snprintf(date, sizeof date, "**/%02d@%02d:00", day, hour); break;
    case 5: std::snprintf(date, sizeof date, "%02d/%02d@%02d:00-%02d:00", month, day, hour, hour + 1); break;
    case 6: std::snprintf(date, sizeof date, "%s", WEEKDAY_NAMES[random() % 7]); break;
    case 7: std::snprintf(date, sizeof date, "%s@%02d:45", WEEKDAY_NAMES[random() % 7], hour); break;
    default: std::snprintf(date, sizeof date, "#%s@%02d:00-%02d:10", WEEKDAY_NAMES[random() % 7], hour, hour + 1); break;
  }
  std::string text = random() % 4 == 0 ? std::string(SJ("会議室で打ち合わせ、資料を持参すること")) : "meeting";
  return std::string(date) + "," + text + "\r\n";
}

std::string GeneratedSchedule() {
  std::mt19937 random(1997);
  std::string content;
  for (int line = 0; line < kLines; ++line) content += RandomScheduleLine(random);
  return content;
}

struct BenchFile {
  TempDir directory{"planedt-bench"};
  std::string path = directory.File("yotei.dat");
  void Write(const std::string& content) const { WriteBytes(path, content); }
};

// Each round sorts the same unsorted file: it is written anew outside the measured time.
void BM_SortSchedule(benchmark::State& state) {
  BenchFile file;
  std::string content = GeneratedSchedule();
  for (auto _ : state) {
    state.PauseTiming();
    file.Write(content);
    state.ResumeTiming();
    if (SortScheduleFile(file.path, 1997) != REWRITE_OK) state.SkipWithError("the sort could not write");
  }
  state.counters["lines"] = kLines;
}
BENCHMARK(BM_SortSchedule)->Unit(benchmark::kMillisecond);

// The window at the file's last block, as after HELP: every line is read and counted.
void BM_ReloadWindow(benchmark::State& state) {
  BenchFile file;
  file.Write(GeneratedSchedule());
  LineWindow window;
  for (auto _ : state) {
    LoadLineWindow(file.path, (kLines - 5) / 50, window);
    benchmark::DoNotOptimize(window.lineCount);
  }
  if (window.lineCount != kLines) state.SkipWithError("the window did not count every line");
}
BENCHMARK(BM_ReloadWindow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
