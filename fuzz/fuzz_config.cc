// Fuzzes the configuration file: CleanConfigLine's shape, and a read-write-read of QX3_MENU.CFG in
// which every line that is not one of the launcher's own keys comes out unchanged and in place,
// a section header the file lacked is added at its end, and the written file reads back as the
// same configuration.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "launcher/menu_config.h"
#include "machine/dos_text.h"
#include "tests/temp_dir.h"

namespace {

const std::string& Home() {
  static TempDir home("qx-fuzz-config");
  return home.path;
}

bool StartsWithNoCase(const std::string& text, const char* word) {
  size_t i = 0;
  for (; word[i] != '\0'; ++i) {
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(word[i]))) return false;
  }
  return true;
}

bool IsOwnKeyLine(const std::string& line) {
  static const char* const keys[] = {"menutitle[", "title[", "directory[", "program[", "wallpaper", "savertime",
                                     "saverexec", "selplan", "wallchangetime", "30line", "25line["};
  std::string cleaned = CleanConfigLine(line);
  for (const char* key : keys)
    if (StartsWithNoCase(cleaned, key)) return true;
  return false;
}

// The file's lines as the launcher reads them.
std::vector<std::string> Lines(const std::string& path) {
  std::vector<TextLine> lines;
  if (!ReadTextLines(path, lines)) std::abort();
  std::vector<std::string> texts;
  for (const TextLine& line : lines) texts.push_back(line.text);
  return texts;
}

// The lines that the writer must keep: all but its own keys.
std::vector<std::string> ForeignLines(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const std::string& line : lines)
    if (!IsOwnKeyLine(line)) kept.push_back(line);
  return kept;
}

// What the writer keeps of a file's lines: its foreign lines in place, and at the end the section
// headers it lacked, so that the values have a place.
std::vector<std::string> KeptLines(const std::vector<std::string>& lines) {
  std::vector<std::string> kept = ForeignLines(lines);
  for (const char* header : {"[Config]", "[Program]"}) {
    bool present = std::any_of(lines.begin(), lines.end(),
                               [&](const std::string& line) { return StartsWithNoCase(CleanConfigLine(line), header); });
    if (!present) kept.push_back(header);
  }
  return kept;
}

// A value keeps blanks at its front only when a malformed line put them after its "=" (as in
// "Title[1=] x"); written back as "Title[1]= x" they are dropped, so they are not compared.
std::string Value(const std::string& text) { return text.substr(std::min(text.find_first_not_of(' '), text.size())); }

// A force-25 flag is written as 1 whatever nonzero value it had, so only set or not is kept.
bool SameConfig(const MenuConfig& a, const MenuConfig& b) {
  for (int i = 0; i < PAGE_COUNT; ++i)
    if (Value(a.pageTitles[i]) != Value(b.pageTitles[i])) return false;
  for (int i = 0; i < SLOT_COUNT; ++i) {
    const MenuEntry &x = a.entries[i], &y = b.entries[i];
    if (Value(x.title) != Value(y.title) || Value(x.directory) != Value(y.directory) ||
        Value(x.commandLine) != Value(y.commandLine) || (x.force25 != 0) != (y.force25 != 0))
      return false;
  }
  for (int i = 0; i < WALLPAPER_SLOTS; ++i)
    if (Value(a.wallpapers[i]) != Value(b.wallpapers[i])) return false;
  return a.wallpaperCount == b.wallpaperCount && a.wallChangeTime == b.wallChangeTime && a.saverTime == b.saverTime &&
         Value(a.saverCommand) == Value(b.saverCommand) && a.selplan == b.selplan && a.thirtyLine == b.thirtyLine;
}

void CheckCleanLine(const std::string& source) {
  std::string cleaned = CleanConfigLine(source);
  if (cleaned.size() > source.size()) std::abort();
  size_t equals = cleaned.find('=');
  for (size_t i = 0; i < cleaned.size(); ++i) {
    char c = cleaned[i];
    if (c == ';' || c == '\n' || c == '\t') std::abort();
    if (c == ' ' && (i < equals || (i > 0 && cleaned[i - 1] == '='))) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  CheckCleanLine(input);

  std::string path = Home() + "QX3_MENU.CFG";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << input;
  }
  std::vector<std::string> before = Lines(path);
  MenuConfig first;
  if (ReadMenuConfig(first, Home()) != 0) std::abort();
  if (WriteMenuConfig(first, Home()) != 0) std::abort();
  if (ForeignLines(Lines(path)) != KeptLines(before)) std::abort();
  MenuConfig second;
  if (ReadMenuConfig(second, Home()) != 0) std::abort();
  if (!SameConfig(first, second)) std::abort();
  return 0;
}
