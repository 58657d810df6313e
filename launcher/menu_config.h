// The launcher's whole configuration in memory, and QX3_MENU.CFG, the file it lives in.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

constexpr int PAGE_COUNT = 10;
constexpr int ENTRIES_PER_PAGE = 9;
constexpr int SLOT_COUNT = PAGE_COUNT * ENTRIES_PER_PAGE;
constexpr int WALLPAPER_SLOTS = 10;

// The longest line the file's format takes whole, line end not counted (99 bytes with it).
constexpr int CONFIG_LINE_BYTES = 98;
// The most bytes of a value whose line, under its longest key, keeps to CONFIG_LINE_BYTES.
constexpr int ConfigValueBytes(std::string_view longestKey) {
  return CONFIG_LINE_BYTES - static_cast<int>(longestKey.size());
}
constexpr int PAGE_TITLE_BYTES = ConfigValueBytes("MenuTitle[9]=");
constexpr int TITLE_BYTES = ConfigValueBytes("Title[89]=");
constexpr int DIRECTORY_BYTES = ConfigValueBytes("Directory[89]=");
constexpr int COMMAND_LINE_BYTES = ConfigValueBytes("Program[89]=");
constexpr int WALLPAPER_BYTES = ConfigValueBytes("WallPaper=");
constexpr int SAVER_COMMAND_BYTES = ConfigValueBytes("SaverExec=");

struct MenuEntry {
  std::string title;
  std::string directory;
  std::string commandLine;
  bool force25 = false;   // the launch forces the 25-line screen
  bool operator==(const MenuEntry&) const = default;
};

struct MenuConfig {
  std::string pageTitles[PAGE_COUNT];
  MenuEntry entries[SLOT_COUNT];          // slot index = page * 9 + entry
  std::string wallpapers[WALLPAPER_SLOTS];
  int8_t wallpaperCount = 0;
  uint8_t currentWallpaper = 0;           // never stored
  int16_t wallChangeTime = 0;
  int16_t saverTime = 0;
  std::string saverCommand;
  uint8_t selplan = 0;                    // 0 today, 1 tomorrow, 2 the day after
  uint8_t thirtyLine = 0;                 // 1 = the launcher controls the line mode
  bool operator==(const MenuConfig&) const = default;
};

inline MenuEntry& EntryAt(MenuConfig& config, int page, int entry) {
  return config.entries[page * ENTRIES_PER_PAGE + entry];
}
inline const MenuEntry& EntryAt(const MenuConfig& config, int page, int entry) {
  return config.entries[page * ENTRIES_PER_PAGE + entry];
}

// Empties every text slot and force-25 flag of `config` (its numbers stay) and fills it from
// home + "QX3_MENU.CFG"; 1 when the file cannot be opened (the emptied slots stay), else 0.
int ReadMenuConfig(MenuConfig& config, const std::string& home);
// Brings the file up to date with `config` through QX3_MENU.TMP; 1 when it could not be written
// (the file is then exactly as before), else 0.
int WriteMenuConfig(const MenuConfig& config, const std::string& home);
// The line without its comment, blanks around the key and after "=", and tabs in the value.
std::string CleanConfigLine(std::string_view source);
