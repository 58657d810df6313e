// The schedule editor on a generated file of 100,000 lines: sorting it, and re-reading the window.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/generated_schedule.h"
#include "schedule_file/line_window.h"
#include "planedt/sort_schedule.h"
#include "schedule_file/temp_rewrite.h"
#include "tests/temp_dir.h"

namespace {

constexpr int kLines = 100000;

struct BenchFile {
  TempDir directory{"planedt-bench"};
  std::string path = directory.File("yotei.dat");
  void Write(const std::string& content) const { WriteBytes(path, content); }
};

// Each round sorts the same unsorted file: it is written anew outside the measured time.
void BM_SortSchedule(benchmark::State& state) {
  BenchFile file;
  std::string content = GeneratedSchedule(kLines);
  for (auto _ : state) {
    state.PauseTiming();
    file.Write(content);
    state.ResumeTiming();
    if (SortScheduleFile(file.path, 1997) != RewriteResult::OK) state.SkipWithError("the sort could not write");
  }
  state.counters["lines"] = kLines;
}
BENCHMARK(BM_SortSchedule)->Unit(benchmark::kMillisecond);

// The window at the file's last block after a rewrite: every line is indexed anew.
void BM_ReloadWindow(benchmark::State& state) {
  BenchFile file;
  file.Write(GeneratedSchedule(kLines));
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
