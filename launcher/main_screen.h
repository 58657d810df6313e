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
// 1 "nothing registered", 2 "collective batch file missing", 3 "batch file cannot be made";
// other codes show nothing.
void ShowMenuMessage(int code);
