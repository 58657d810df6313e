// The editor's find on a generated schedule of 1,000,000 lines: the line found near the cursor,
// halfway down, at the end, round the end to a line above the cursor, and a text in no line. Each
// is set beside a reference measured in the same run, the whole file read at once and its bytes
// searched (counter x_reference: the find's time over the reference's).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench/generated_schedule.h"
#include "machine/dos_text.h"
#include "machine/sjis.h"
#include "schedule_file/line_find.h"
#include "tests/temp_dir.h"

namespace {

constexpr int kLines = 1000000;
constexpr int kCursor = 600000;

// The schedule with one line that holds the text sought, and the index the editor keeps of it.
struct FindFile {
  TempDir directory{"planedt-find-bench"};
  std::string path = directory.File("yotei.dat");
  std::vector<uint64_t> starts;
  std::string needle = Utf8ToSjis("歯医者の予約");
  double referenceSeconds = 0;

  explicit FindFile(int foundLine) {
    std::string content = GeneratedSchedule(kLines);
    if (foundLine >= 0) {
      size_t at = 0;
      for (int line = 0; line < foundLine; ++line) at = content.find('\n', at) + 1;
      content.insert(content.find(',', at) + 1, needle);
    }
    WriteBytes(path, content);
    IndexTextLines(path, starts);
    referenceSeconds = ReferenceSeconds();
  }

  // The least of a few rounds of reading the whole file and searching its bytes once.
  double ReferenceSeconds() const {
    double least = 1e9;
    for (int round = 0; round < 5; ++round) {
      auto start = std::chrono::steady_clock::now();
      std::string bytes;
      ReadFileBytes(path, bytes);
      benchmark::DoNotOptimize(memmem(bytes.data(), bytes.size(), "\x01\x02", 2));
      least = std::min(least, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return least;
  }
};

void FindFrom(benchmark::State& state, int foundLine, int cursor) {
  FindFile file(foundLine);
  double total = 0;
  int found = NOT_FOUND;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    found = FindLineAfter(file.path, file.starts, cursor, file.needle);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(found);
  }
  if (found != foundLine) state.SkipWithError("the find did not give the line that holds the text");
  state.counters["reference_ms"] = file.referenceSeconds * 1000;
  state.counters["file_mb"] = static_cast<double>(file.starts.back()) / 1e6;
  state.counters["x_reference"] = total / static_cast<double>(state.iterations()) / file.referenceSeconds;
}

void BM_FindNearTheCursor(benchmark::State& state) { FindFrom(state, kCursor + 10, kCursor); }
void BM_FindHalfwayDown(benchmark::State& state) { FindFrom(state, kLines / 2, 0); }
void BM_FindAtTheEnd(benchmark::State& state) { FindFrom(state, kLines - 1, 0); }
void BM_FindRoundTheEnd(benchmark::State& state) { FindFrom(state, kCursor - 1, kCursor); }
void BM_FindNothing(benchmark::State& state) { FindFrom(state, NOT_FOUND, kCursor); }

BENCHMARK(BM_FindNearTheCursor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindHalfwayDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAtTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindRoundTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNothing)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
