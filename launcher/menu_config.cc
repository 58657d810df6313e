// QX3_MENU.CFG: reading it into a MenuConfig and bringing it up to date without losing hand-made lines.
#include "launcher/menu_config.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "home/home_files.h"
#include "machine/dos_text.h"
#include "system/file_replace.h"

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  return strncasecmp(text.data(), word.data(), word.size()) == 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithNoCase(a, b);
}

// The standard integer conversion: optional sign and leading digits, 0 when there are none.
int DecimalValue(const std::string& text) { return std::atoi(text.c_str()); }

// Reads a decimal index (optional sign, at least one digit) at `pos`; false when there is none.
bool ReadIndex(const std::string& line, size_t& pos, long& index) {
  const char* start = line.c_str() + pos;
  char* end = nullptr;
  index = std::strtol(start, &end, 10);
  if (end == start) return false;
  pos += static_cast<size_t>(end - start);
  return true;
}

// Index of the first line after the header that starts with `header` (ignoring case), or
// lines.size() when the file has no such section.
size_t SectionStart(const std::vector<TextLine>& lines, std::string_view header) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (StartsWithNoCase(lines[i].text, header)) return i + 1;
  }
  return lines.size();
}

void ReadProgramLine(MenuConfig& config, const std::string& line) {
  size_t bracket = line.find('[');
  if (bracket == std::string::npos) return;
  std::string key = line.substr(0, bracket);
  size_t pos = bracket + 1;
  long index;
  if (!ReadIndex(line, pos, index)) return;
  pos += 2;
  if (pos >= line.size()) return;
  std::string value = line.substr(pos);
  bool isPageKey = EqualsNoCase(key, "menutitle");
  long limit = isPageKey ? PAGE_COUNT : SLOT_COUNT;
  if (index < 0 || index >= limit) return;
  if (isPageKey) {
    config.pageTitles[index] = value;
    return;
  }
  MenuEntry& entry = config.entries[index];
  if (EqualsNoCase(key, "title")) entry.title = value;
  else if (EqualsNoCase(key, "directory")) entry.directory = value;
  else if (EqualsNoCase(key, "program")) entry.commandLine = value;
  else if (EqualsNoCase(key, "25line")) entry.force25 = static_cast<uint8_t>(DecimalValue(value)) != 0;
}

void ReadConfigLine(MenuConfig& config, const std::string& line) {
  size_t equals = line.find('=');
  if (equals == std::string::npos || equals + 1 >= line.size()) return;
  std::string key = line.substr(0, equals);
  std::string value = line.substr(equals + 1);
  if (EqualsNoCase(key, "wallpaper")) {
    if (config.wallpaperCount < WALLPAPER_SLOTS) config.wallpapers[config.wallpaperCount++] = value;
  } else if (EqualsNoCase(key, "wallchangetime")) {
    config.wallChangeTime = static_cast<int16_t>(DecimalValue(value));
  } else if (EqualsNoCase(key, "savertime")) {
    config.saverTime = static_cast<int16_t>(DecimalValue(value));
  } else if (EqualsNoCase(key, "30line")) {
    config.thirtyLine = static_cast<uint8_t>(DecimalValue(value));
  } else if (EqualsNoCase(key, "selplan")) {
    config.selplan = static_cast<uint8_t>(DecimalValue(value));
  } else if (EqualsNoCase(key, "saverexec")) {
    config.saverCommand = value;
  }
}

// Feeds the cleaned lines of one section to `readLine` until the next section header.
void ReadSection(MenuConfig& config, const std::vector<TextLine>& lines, std::string_view header,
                 void (*readLine)(MenuConfig&, const std::string&)) {
  for (size_t i = SectionStart(lines, header); i < lines.size(); ++i) {
    std::string cleaned = CleanConfigLine(lines[i].text);
    if (!cleaned.empty() && cleaned[0] == '[') return;
    if (!cleaned.empty()) readLine(config, cleaned);
  }
}

// The keys whose lines the writer replaces by the values in memory, wherever they stand.
constexpr std::string_view OWN_KEYS[] = {"menutitle[", "title[",     "directory[", "program[",
                                         "wallpaper",  "savertime",  "saverexec",  "selplan",
                                         "wallchangetime", "30line", "25Line["};

bool IsOwnKeyLine(std::string_view cleaned) {
  for (std::string_view key : OWN_KEYS) {
    if (StartsWithNoCase(cleaned, key)) return true;
  }
  return false;
}

void AppendLine(std::string& out, const std::string& text) { out += text + "\r\n"; }

void AppendConfigValues(std::string& out, const MenuConfig& config) {
  for (const std::string& wallpaper : config.wallpapers) {
    if (!wallpaper.empty()) AppendLine(out, "WallPaper=" + wallpaper);
  }
  AppendLine(out, "WallChangeTime=" + std::to_string(config.wallChangeTime));
  AppendLine(out, "30Line=" + std::to_string(config.thirtyLine));
  AppendLine(out, "SaverTime=" + std::to_string(config.saverTime));
  AppendLine(out, "SaverExec=" + config.saverCommand);
  AppendLine(out, "SelPlan=" + std::to_string(config.selplan));
}

void AppendProgramValues(std::string& out, const MenuConfig& config) {
  for (int page = 0; page < PAGE_COUNT; ++page) {
    if (!config.pageTitles[page].empty()) {
      AppendLine(out, "MenuTitle[" + std::to_string(page) + "]=" + config.pageTitles[page]);
    }
  }
  for (int slot = 0; slot < SLOT_COUNT; ++slot) {
    const MenuEntry& entry = config.entries[slot];
    std::string index = "[" + std::to_string(slot) + "]=";
    if (!entry.title.empty()) AppendLine(out, "Title" + index + entry.title);
    if (!entry.directory.empty()) AppendLine(out, "Directory" + index + entry.directory);
    if (!entry.commandLine.empty()) AppendLine(out, "Program" + index + entry.commandLine);
    if (entry.force25) AppendLine(out, "25Line" + index + "1");
  }
}

// The new file content: every line of the old one, own-key lines left out and the values in
// memory put right after each section header. A section the file lacks (an empty or damaged
// file) is added at its end with its values, so no edit goes nowhere.
std::string MergedConfig(const MenuConfig& config, const std::vector<TextLine>& lines) {
  std::string out;
  bool hasConfig = false, hasProgram = false;
  for (const TextLine& line : lines) {
    std::string cleaned = CleanConfigLine(line.text);
    if (IsOwnKeyLine(cleaned)) continue;
    bool configHeader = StartsWithNoCase(cleaned, "[config]");
    bool programHeader = StartsWithNoCase(cleaned, "[program]");
    hasConfig = hasConfig || configHeader;
    hasProgram = hasProgram || programHeader;
    // A header always gets its line end, so a header on the last line cannot swallow the
    // first value written after it.
    out += line.text;
    if (line.ended || configHeader || programHeader) out += "\r\n";
    if (configHeader) AppendConfigValues(out, config);
    if (programHeader) AppendProgramValues(out, config);
  }
  if ((!hasConfig || !hasProgram) && !out.empty() && out.back() != '\n') out += "\r\n";
  if (!hasConfig) {
    AppendLine(out, "[Config]");
    AppendConfigValues(out, config);
  }
  if (!hasProgram) {
    AppendLine(out, "[Program]");
    AppendProgramValues(out, config);
  }
  return out;
}

// Every text slot and force-25 flag emptied; the numbers stay.
void ClearTexts(MenuConfig& config) {
  for (std::string& title : config.pageTitles) title.clear();
  for (std::string& wallpaper : config.wallpapers) wallpaper.clear();
  for (MenuEntry& entry : config.entries) entry = MenuEntry{};
  config.saverCommand.clear();
  config.wallpaperCount = 0;
}

}  // namespace

std::string CleanConfigLine(std::string_view source) {
  enum { KEY, AFTER_EQUALS, VALUE } state = KEY;
  std::string cleaned;
  for (char c : source) {
    if (c == ';' || c == '\n') break;
    bool blank = c == ' ' || c == '\t';
    if (c == '=') {
      cleaned += c;
      state = AFTER_EQUALS;
    } else if (state == KEY) {
      if (!blank) cleaned += c;
    } else if (state == AFTER_EQUALS) {
      if (!blank) {
        cleaned += c;
        state = VALUE;
      }
    } else if (c != '\t') {
      cleaned += c;
    }
  }
  return cleaned;
}

int ReadMenuConfig(MenuConfig& config, const std::string& home) {
  ClearTexts(config);
  std::vector<TextLine> lines;
  if (!ReadTextLines(home + MENU_CONFIG_FILE, lines)) return 1;
  ReadSection(config, lines, "[program]", ReadProgramLine);
  ReadSection(config, lines, "[config]", ReadConfigLine);
  return 0;
}

int WriteMenuConfig(const MenuConfig& config, const std::string& home) {
  std::vector<TextLine> lines;
  if (!ReadTextLines(home + MENU_CONFIG_FILE, lines)) return 1;
  return ReplaceWholeFile(home + MENU_CONFIG_FILE, home + MENU_CONFIG_TEMPORARY, MergedConfig(config, lines));
}
