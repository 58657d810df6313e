// The launcher's fixed screen: title bar, panel frames, page column and menu list, the clock, the
// key help, the quit question and the message box of a failed launch.
#pragma once

struct MenuConfig;

void DrawTitleBar(bool editorPresent);
void DrawMenuList(const MenuConfig& config, int x, int y, int page, int entry);
void DrawClock(int x, int y);
void ShowHelp();
// 0 when the user chose to quit, 1 when not.
int ConfirmQuit();
// The main screen's messages, each in a red box until a key.
enum class MenuMessage {
  NOT_REGISTERED,      // no entry there
  NO_BATCH_FILE,       // the collective batch file is missing
  BATCH_NOT_WRITTEN,   // the launch's batch file cannot be made
};
void ShowMenuMessage(MenuMessage message);
