// The page list: choose a page, edit the ten page titles, exchange whole pages.
#pragma once
#include <string>

// The page to show, 0-9.
int SelectPage(int x, int y, int currentPage, const std::string& home);
int EditPageTitles(int x, int y, int& highlighted);
int MovePage(int x, int y, int& highlighted);
