// The line mode the launcher takes at start and gives back when it quits or launches.
#pragma once
#include <cstdint>

struct ScreenModeState {
  uint8_t savedMode = 0;        // mode byte to give back; 0 = none known yet
  uint16_t driverAnswer = 0;    // 0x5454 when a resident line driver answered
  uint8_t extensionFlag = 0;    // 0x40 when the 30-line extension is installed
};

// Tells the three cases apart and puts the screen into 25 lines, keeping a saved mode that came
// with the command line.
void EnterLauncherLineMode(ScreenModeState& mode);
// Gives back the line mode of the case found at start.
void RestoreLineMode(const ScreenModeState& mode);
