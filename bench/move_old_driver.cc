// The driver of bench/measure_calendar_modes.sh for move-old: moves the entries before the given
// day out of the schedule file as the editor's command does, without the screen.
// Usage: move_old_driver PATH YEAR MONTH DAY
#include <cstdio>
#include <cstdlib>

#include "planedt/move_old.h"
#include "schedule_file/temp_rewrite.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: move_old_driver PATH YEAR MONTH DAY\n");
    return 2;
  }
  return MoveOldEntriesFile(argv[1], std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])) == RewriteResult::OK ? 0 : 1;
}
