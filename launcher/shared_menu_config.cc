// The lock of QX3_MENU.CFG, the key-by-key merge of one launcher's changes, and the pick-up of
// another's.
#include "launcher/shared_menu_config.h"

#include "home/home_files.h"
#include "system/file_lock.h"
#include "system/file_replace.h"

namespace {

std::string ConfigPath(const std::string& home) { return home + MENU_CONFIG_FILE; }

// The lock alone, and what a killed writer left completed. False when a write must not go ahead:
// another launcher kept the lock through the wait, something else than a plain file stands at
// its name, or the overwrite cannot be completed. A home where no lock file can be made (a
// read-only one) is read without: nobody writes there either.
bool LockConfig(const std::string& home, FileLock& lock, LockWait wait) {
  LockResult taken = TakeFileLock(home + MENU_CONFIG_LOCK, LOCK_EXCLUSIVE, lock, wait);
  if (taken == LOCK_BUSY || taken == LOCK_NOT_PLAIN_FILE) return false;
  return CompleteUnfinishedOverwrite(ConfigPath(home)) == 0;
}

template <typename T>
void TakeOwnChange(T& merged, const T& mine, const T& seen) {
  if (!(mine == seen)) merged = mine;
}

bool SameWallpapers(const MenuConfig& a, const MenuConfig& b) {
  if (a.wallpaperCount != b.wallpaperCount) return false;
  for (int k = 0; k < WALLPAPER_SLOTS; ++k) {
    if (a.wallpapers[k] != b.wallpapers[k]) return false;
  }
  return true;
}

// `merged` holds the file's values; every key where `mine` differs from `seen` takes its value
// from `mine`.
void ApplyOwnChanges(MenuConfig& merged, const MenuConfig& mine, const MenuConfig& seen) {
  for (int page = 0; page < PAGE_COUNT; ++page)
    TakeOwnChange(merged.pageTitles[page], mine.pageTitles[page], seen.pageTitles[page]);
  for (int slot = 0; slot < SLOT_COUNT; ++slot) {
    MenuEntry& entry = merged.entries[slot];
    TakeOwnChange(entry.title, mine.entries[slot].title, seen.entries[slot].title);
    TakeOwnChange(entry.directory, mine.entries[slot].directory, seen.entries[slot].directory);
    TakeOwnChange(entry.commandLine, mine.entries[slot].commandLine, seen.entries[slot].commandLine);
    TakeOwnChange(entry.force25, mine.entries[slot].force25, seen.entries[slot].force25);
  }
  // The wallpaper list is one setting: its commands are kept in their order.
  if (!SameWallpapers(mine, seen)) {
    for (int k = 0; k < WALLPAPER_SLOTS; ++k) merged.wallpapers[k] = mine.wallpapers[k];
    merged.wallpaperCount = mine.wallpaperCount;
  }
  TakeOwnChange(merged.wallChangeTime, mine.wallChangeTime, seen.wallChangeTime);
  TakeOwnChange(merged.saverTime, mine.saverTime, seen.saverTime);
  TakeOwnChange(merged.saverCommand, mine.saverCommand, seen.saverCommand);
  TakeOwnChange(merged.selplan, mine.selplan, seen.selplan);
  TakeOwnChange(merged.thirtyLine, mine.thirtyLine, seen.thirtyLine);
  // Which wallpaper shows is this launcher's own, never stored.
  merged.currentWallpaper = mine.currentWallpaper < merged.wallpaperCount ? mine.currentWallpaper : 0;
}

// The file read under the lock, with this launcher's changes since `seen` on top: `merged`.
bool ReadMerged(const MenuConfig& config, const MenuConfigSeen& seen, const std::string& home, MenuConfig& merged,
                MenuConfig& read) {
  read = MenuConfig{};
  if (ReadMenuConfig(read, home) != 0) return false;
  merged = read;
  ApplyOwnChanges(merged, config, seen.config);
  return true;
}

}  // namespace

int LoadMenuConfig(MenuConfig& config, MenuConfigSeen& seen, const std::string& home) {
  FileLock lock;
  LockConfig(home, lock, LOCK_WAIT_BRIEFLY);
  int result = ReadMenuConfig(config, home);
  seen.config = config;
  seen.file = IdentityOfPath(ConfigPath(home));
  return result;
}

int SaveMenuConfig(MenuConfig& config, MenuConfigSeen& seen, const std::string& home) {
  FileLock lock;
  MenuConfig merged, read;
  if (!LockConfig(home, lock, LOCK_WAIT_BRIEFLY) || !ReadMerged(config, seen, home, merged, read)) return 1;
  if (WriteMenuConfig(merged, home) != 0) return 1;
  config = merged;
  seen.config = merged;
  seen.file = IdentityOfPath(ConfigPath(home));
  return 0;
}

int PickUpMenuConfigChange(MenuConfig& config, MenuConfigSeen& seen, const std::string& home) {
  FileIdentity now = IdentityOfPath(ConfigPath(home));
  if (!now.known || SameFileState(now, seen.file)) return 0;
  FileLock lock;
  MenuConfig merged, read;
  // A writer at work is not waited for: the next tick looks again.
  if (!LockConfig(home, lock, LOCK_NO_WAIT) || !ReadMerged(config, seen, home, merged, read)) return 0;
  seen.file = IdentityOfPath(ConfigPath(home));
  seen.config = read;
  bool changed = !(merged == config);
  config = merged;
  return changed ? 1 : 0;
}
