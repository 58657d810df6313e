// The page list: choose a page, edit the ten page titles, exchange whole pages.
#pragma once
#include <string>

struct MenuConfig;

// The page to show, 0-9.
int SelectPage(MenuConfig& config, int x, int y, int currentPage, const std::string& home);
int EditPageTitles(MenuConfig& config, int x, int y, int& highlighted);
int MovePage(MenuConfig& config, int x, int y, int& highlighted);
