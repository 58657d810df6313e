// The driver of bench/measure_sort.sh: writes a generated schedule, or sorts one as the editor does
// with the file open (its window and line index loaded), timing the sort until the file is replaced
// and until the list is back, with the process's resident and peak memory.
// Usage: sort_driver generate LINES PATH | sort_driver sort PATH
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/generated_schedule.h"
#include "schedule_file/line_window.h"
#include "planedt/sort_schedule.h"
#include "schedule_file/temp_rewrite.h"

namespace {

// A "Vm...:" figure of /proc/self/status in kB, -1 when there is none.
long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  std::string name = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.compare(0, name.size(), name) == 0) return std::atol(line.c_str() + name.size());
  }
  return -1;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "generate" && argc == 4) {
    std::ofstream(argv[3], std::ios::binary) << GeneratedSchedule(std::atoi(argv[2]));
    return 0;
  }
  if (command != "sort" || argc != 3) {
    std::fprintf(stderr, "usage: sort_driver generate LINES PATH | sort_driver sort PATH\n");
    return 2;
  }
  std::string path = argv[2];
  LineWindow window;
  if (!LoadLineWindow(path, 0, window)) return 1;
  long openKb = StatusKb("VmRSS");
  auto start = std::chrono::steady_clock::now();
  // As the editor's loop does, the index is let go while the whole file is in memory.
  std::vector<uint64_t>().swap(window.lineStarts);
  if (SortScheduleFile(path, 1997) != RewriteResult::OK) return 1;
  double replaced = MillisecondsSince(start);
  if (!LoadLineWindow(path, 0, window)) return 1;
  double listed = MillisecondsSince(start);
  // replaced_ms listed_ms open_rss_kb peak_kb after_rss_kb lines
  std::printf("%.1f %.1f %ld %ld %ld %d\n", replaced, listed, openKb, StatusKb("VmHWM"), StatusKb("VmRSS"), window.lineCount);
  return 0;
}
