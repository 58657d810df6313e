// Shared by the tests of the launcher's forms: a filled main screen and whole-screen comparison.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/calendar.h"
#include "launcher/main_screen.h"
#include "launcher/menu_config.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "tests/screen_cells.h"


// Title, directory, command line and force-25 flag all alike.
inline bool SameEntry(const MenuEntry& a, const MenuEntry& b) {
  return a.title == b.title && a.directory == b.directory && a.commandLine == b.commandLine &&
         a.force25 == b.force25;
}

// A menu with Japanese and plain titles on every page, so that the forms cover real text.
inline void FillSampleMenu(MenuConfig& config) {
  config = MenuConfig{};
  for (int page = 0; page < PAGE_COUNT; ++page) {
    config.pageTitles[page] = std::string(SJ("ページ")) + std::to_string(page);
    for (int entry = 0; entry < ENTRIES_PER_PAGE; ++entry) {
      MenuEntry& e = EntryAt(config, page, entry);
      e.title = std::string(SJ("日本語の項目")) + std::to_string(page) + std::to_string(entry);
      e.directory = "C:\\TOOLS\\P" + std::to_string(page);
      e.commandLine = "RUN" + std::to_string(entry) + ".EXE";
    }
  }
}

// The launcher's screen as the main loop shows it, for the page and entry given.
inline void DrawMainScreen(const MenuConfig& config, int page, int entry) {
  DrawTitleBar(1);
  DrawMenuList(config, 1, 4, page, entry);
  DrawCalendar(50, 4, 2026, 12, 2026, 12, 20, HolidayCalendar());
  DrawClock(55, 2);
}
