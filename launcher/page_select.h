// The page list: choose a page, edit the ten page titles, exchange whole pages.
#pragma once
#include <string>

struct MenuConfig;
struct MenuConfigSeen;

// The page to show, 0-9. Title edits and page exchanges are written at once, merged into the file
// as `seen` tells (shared_menu_config.h); `dirty` (the configuration's unsaved mark) is cleared by
// such a write and set when it failed.
int SelectPage(MenuConfig& config, int x, int y, int currentPage, const std::string& home, bool& dirty,
               MenuConfigSeen& seen);
int EditPageTitles(MenuConfig& config, int x, int y, int& highlighted);
int MovePage(MenuConfig& config, int x, int y, int& highlighted);
