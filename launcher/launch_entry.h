// Launching an entry: QX3_TEMP.BAT runs it in its directory and then starts the launcher again on
// the same page and entry; the launcher gives the screen back and ends with exit code 0.
#pragma once
#include <cstdint>
#include <string>

#include "launcher/screen_mode.h"

struct MenuConfig;

constexpr int LAUNCH_NO_COMMAND = 1;       // the entry has no command line
constexpr int LAUNCH_NO_BATCH_FILE = 2;    // a block call, and QX3_BAT.CFG cannot be opened
constexpr int LAUNCH_CANNOT_WRITE = 3;     // QX3_TEMP.BAT cannot be written

// Writes home + "QX3_TEMP.BAT" for the entry and deletes the schedule cache. 0 when written,
// else one of the LAUNCH_ codes, and then nothing has been written or deleted.
int WriteLaunchBatch(const std::string& directory, const std::string& commandLine, int page,
                     int entry, const std::string& home, bool force25, uint8_t savedMode);

// The screen as a launch leaves it: cursor shown, screen cleared, the user's line mode back
// unless the entry forces 25 lines, the function-key line shown again if it was.
void ReleaseScreenForLaunch(const MenuConfig& config, bool functionKeyLineShown, bool force25,
                            const ScreenModeState& mode);

// The batch file for the entry at page and entry, then the screen given back. 0 when the launcher
// is to end with exit code 0; otherwise the LAUNCH_ code, with the screen untouched.
int LaunchEntry(const MenuConfig& config, int page, int entry, const std::string& home,
                bool functionKeyLineShown, const ScreenModeState& mode);
