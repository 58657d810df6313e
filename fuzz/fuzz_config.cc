// Fuzzes the configuration file: CleanConfigLine's shape, and a read-write-read of QX3_MENU.CFG in
// which every line that is not one of the launcher's own keys comes out unchanged and in place,
// and the written file reads back as the same configuration.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/menu_config.h"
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

// The file's lines as the launcher reads them in text mode (CR LF is one line end).
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    if (bytes[i] == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += bytes[i];
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The lines that the writer must keep: all but its own keys.
std::vector<std::string> ForeignLines(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const std::string& line : lines)
    if (!IsOwnKeyLine(line)) kept.push_back(line);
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
  MenuConfig first;
  if (ReadMenuConfig(first, Home()) != 0) std::abort();
  if (WriteMenuConfig(first, Home()) != 0) std::abort();
  std::vector<std::string> before = Lines(input);
  std::vector<std::string> after = Lines(ReadFile(path));
  if (ForeignLines(before) != ForeignLines(after)) std::abort();
  MenuConfig second;
  if (ReadMenuConfig(second, Home()) != 0) std::abort();
  if (!SameConfig(first, second)) std::abort();
  return 0;
}
