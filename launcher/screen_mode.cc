// Taking the 25-line mode at start and giving the user's line mode back at quit or launch.
#include "launcher/screen_mode.h"

#include "machine/line_mode.h"
#include "machine/text_console.h"

namespace {

// Chooses between a resident driver, the extension and the plain text mode, in that order, and
// keeps the answers in ScreenModeState, so RestoreLineMode takes the same branch without probing
// again and needs the state EnterLauncherLineMode filled.
constexpr uint16_t DRIVER_ANSWER = 0x5454;
constexpr uint8_t EXTENSION_BIT = 0x40;
constexpr int STANDARD_TEXT_MODE = 80;

}  // namespace

void EnterLauncherLineMode(ScreenModeState& mode) {
  mode.driverAnswer = ProbeLineDriver();
  mode.extensionFlag = ReadCrtMode() & EXTENSION_BIT;
  if (mode.driverAnswer == DRIVER_ANSWER) {
    LineDriverEnter25();
  } else if (mode.extensionFlag == EXTENSION_BIT) {
    // A nonzero savedMode from the caller is kept; reading the mode here would overwrite it.
    if (mode.savedMode == 0) mode.savedMode = ExtSaveLineMode();
    SetCrtStandardMode();
  } else {
    if (mode.savedMode == 0) mode.savedMode = static_cast<uint8_t>(CurrentTextMode());
    SetTextMode(STANDARD_TEXT_MODE);
  }
}

void RestoreLineMode(const ScreenModeState& mode) {
  if (mode.driverAnswer == DRIVER_ANSWER) {
    LineDriverRestore();
  } else if (mode.extensionFlag == EXTENSION_BIT) {
    ExtRestoreLineMode(mode.savedMode);
  } else {
    SetTextMode(mode.savedMode);
  }
}
