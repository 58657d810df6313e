// The driver of bench/measure_faults.sh's kill runs: one write of the editor or the launcher, as the
// programs do it, for the script to kill -9 from outside at any moment; and the reader that comes
// next and puts right what the kill left.
// Usage: fault_driver sort|move-old|add|recover PATH | fault_driver cache|menu-read HOME
//        fault_driver menu HOME TEXT
#include <cstdio>
#include <string>

#include "launcher/schedule_cache.h"
#include "launcher/shared_menu_config.h"
#include "machine/headless.h"
#include "planedt/move_old.h"
#include "schedule_file/rewrite_lock.h"
#include "planedt/sort_schedule.h"
#include "schedule_file/temp_rewrite.h"

namespace {

// The day the move of old entries takes as today: about half the generated dated lines lie before.
constexpr int TODAY_YEAR = 1997, TODAY_MONTH = 7, TODAY_DAY = 1;

int ScheduleCommand(const std::string& command, const std::string& path) {
  RewriteResult result = RewriteResult::NOT_WRITTEN;
  if (command == "sort") result = SortScheduleFile(path, TODAY_YEAR);
  else if (command == "move-old") result = MoveOldEntriesFile(path, TODAY_YEAR, TODAY_MONTH, TODAY_DAY);
  else if (command == "add") result = TempRewrite(path, RewriteRule{REWRITE_ADD, 0, "mon,added by the driver\n"});
  else if (command == "recover") {
    // What the editor does first at its start.
    RecoverScheduleFiles(path);
    result = RewriteResult::OK;
  } else return 2;
  return result == RewriteResult::OK ? 0 : 1;
}

// Every entry's title becomes TEXT and its number: one write that changes the whole program part.
int WriteMenuTitles(const std::string& home, const std::string& text) {
  MenuConfig config;
  MenuConfigSeen seen;
  if (LoadMenuConfig(config, seen, home) != 0) return 1;
  for (int slot = 0; slot < SLOT_COUNT; ++slot) config.entries[slot].title = text + " " + std::to_string(slot);
  return SaveMenuConfig(config, seen, home);
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  // The cache's days count from the console's clock: the headless one, set to the driver's today.
  StartHeadless();
  SetFakeTime(TODAY_YEAR, TODAY_MONTH, TODAY_DAY, 9, 0, 0);
  if (argc == 3 && command == "cache") return BuildScheduleCache(argv[2]);
  if (argc == 3 && command == "menu-read") {
    MenuConfig config;
    MenuConfigSeen seen;
    return LoadMenuConfig(config, seen, argv[2]);
  }
  if (argc == 4 && command == "menu") return WriteMenuTitles(argv[2], argv[3]);
  int result = argc == 3 ? ScheduleCommand(command, argv[2]) : 2;
  if (result == 2) {
    std::fprintf(stderr,
                 "usage: fault_driver sort|move-old|add|recover PATH | fault_driver cache|menu-read HOME |\n"
                 "       fault_driver menu HOME TEXT\n");
  }
  return result;
}
