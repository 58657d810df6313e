// QX3_MENU.CFG shared by launchers on one home: read and written under its lock "QX3_MENU.LCK",
// each write a merge of this launcher's own changes into the file as it is then, and a change
// another launcher wrote taken in at the next idle tick.
#pragma once
#include <string>

#include "launcher/menu_config.h"
#include "system/file_identity.h"

// What this launcher last read from or wrote to the file: its own changes are the keys where its
// configuration differs from `config` (a page title, an entry's title, directory, command line or
// 25-line flag, the wallpaper list, each setting).
struct MenuConfigSeen {
  MenuConfig config;
  FileIdentity file;   // the file then, to notice another launcher's write
};

// ReadMenuConfig under the lock, after an overwrite in place that a kill cut short has been
// completed; `seen` becomes what was read. 1 when the file cannot be read.
int LoadMenuConfig(MenuConfig& config, MenuConfigSeen& seen, const std::string& home);

// Under the lock: reads the file again, puts into it only the keys `config` changed since `seen`
// (another launcher's changes to the other keys stay; where both changed a key, this write wins
// for that key alone), writes it, and takes the result as `config` and `seen`. 1 when it could not
// be written (the lock kept by another or not a plain file, the file unreadable or not written):
// the file and `config` are then as they were.
int SaveMenuConfig(MenuConfig& config, MenuConfigSeen& seen, const std::string& home);

// At an idle tick: when another launcher wrote the file since `seen`, takes its values in, with
// this launcher's own changes not yet written kept on top. 1 when `config` was changed so (the menu
// is to be drawn again), 0 when the file is as seen or cannot be had now.
int PickUpMenuConfigChange(MenuConfig& config, MenuConfigSeen& seen, const std::string& home);
