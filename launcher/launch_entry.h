// Launching an entry: QX3_TEMP.BAT runs it in its directory and then starts the launcher again on
// the same page and entry; the launcher gives the screen back and ends with exit code 0.
#pragma once
#include <cstdint>
#include <string>

#include "launcher/screen_mode.h"

struct MenuConfig;

enum class LaunchResult {
  LAUNCHED,
  NO_COMMAND,      // the entry has no command line
  NO_BATCH_FILE,   // a block call, and QX3_BAT.CFG cannot be opened
  CANNOT_WRITE,    // QX3_TEMP.BAT cannot be written
};

// Writes QX3_TEMP.BAT in the home for the entry and deletes the schedule cache; on any other
// result than LAUNCHED nothing has been written or deleted.
LaunchResult WriteLaunchBatch(const std::string& directory, const std::string& commandLine, int page,
                     int entry, const std::string& home, bool force25, uint8_t savedMode);

// The screen as a launch leaves it: cursor shown, screen cleared, the user's line mode back
// unless the entry forces 25 lines, the function-key line shown again if it was.
void ReleaseScreenForLaunch(const MenuConfig& config, bool functionKeyLineShown, bool force25,
                            const ScreenModeState& mode);

// The batch file for the entry at page and entry, then the screen given back. LAUNCHED when the
// launcher is to end with exit code 0; otherwise the screen is untouched.
LaunchResult LaunchEntry(const MenuConfig& config, int page, int entry, const std::string& home,
                bool functionKeyLineShown, const ScreenModeState& mode);
