// QX3_TEMP.BAT for one entry: drive and directory, the program or a block of QX3_BAT.CFG with its
// words filled in, and the line that starts the launcher again.
#include "launcher/launch_entry.h"

#include <strings.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "home/home_files.h"
#include "home/launch_batch.h"
#include "launcher/menu_config.h"
#include "machine/dos_text.h"
#include "system/file_replace.h"
#include "machine/line_mode.h"
#include "machine/text_console.h"
#include "screen/rect.h"

namespace {

constexpr int BLOCK_WORDS = 10;

void AppendLine(std::string& out, std::string_view text) {
  out += text;
  out += "\r\n";
}

// Word 0 is the block name with its "#", words 1-9 its arguments; two blanks in a row give an
// empty word, words past the tenth are never used.
std::vector<std::string> SplitWords(const std::string& commandLine) {
  std::vector<std::string> words(BLOCK_WORDS);
  size_t start = 0;
  for (int i = 0; i < BLOCK_WORDS; ++i) {
    size_t blank = commandLine.find(' ', start);
    words[i] = commandLine.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  return words;
}

// A body line with every "%" and digit after it replaced by that word.
std::string ExpandWords(const std::string& line, const std::vector<std::string>& words) {
  std::string expanded;
  for (size_t i = 0; i < line.size(); ++i) {
    char next = i + 1 < line.size() ? line[i + 1] : '\0';
    if (line[i] == '%' && next >= '0' && next <= '9') {
      expanded += words[next - '0'];
      ++i;
    } else {
      expanded += line[i];
    }
  }
  return expanded;
}

// The body of the block named by word 0, its words filled in; nothing when no block has that name.
void AppendBlock(std::string& out, const std::vector<TextLine>& blockFile,
                 const std::vector<std::string>& words) {
  size_t i = 0;
  while (i < blockFile.size()) {
    const std::string& text = blockFile[i++].text;
    if (!text.empty() && text[0] == '#' && strcasecmp(text.c_str(), words[0].c_str()) == 0) break;
  }
  for (; i < blockFile.size() && blockFile[i].text != "//"; ++i) {
    const std::string& text = blockFile[i].text;
    AppendLine(out, text.find('%') == std::string::npos ? text : ExpandWords(text, words));
  }
}

}  // namespace

LaunchResult WriteLaunchBatch(const std::string& directory, const std::string& commandLine, int page,
                     int entry, const std::string& home, bool force25, uint8_t savedMode) {
  if (commandLine.empty()) return LaunchResult::NO_COMMAND;
  bool blockCall = commandLine[0] == '#';
  std::vector<TextLine> blockFile;
  if (blockCall && !ReadTextLines(home + COLLECTIVE_BATCH_FILE, blockFile)) return LaunchResult::NO_BATCH_FILE;

  std::string batch;
  AppendLine(batch, ECHO_OFF_LINE);
  if (!directory.empty()) {
    if (directory.size() >= 2 && directory[1] == ':') AppendLine(batch, directory.substr(0, 2));
    AppendLine(batch, std::string(CD_WORD) + " " + directory);
  }
  if (blockCall) {
    AppendBlock(batch, blockFile, SplitWords(commandLine));
  } else if (NamesBatchFile(commandLine)) {
    AppendLine(batch, std::string(COMMAND_WORD) + " " + std::string(COMMAND_RUN_SWITCH) + " " + commandLine);
  } else {
    AppendLine(batch, commandLine);
  }
  std::string restart = std::string(RESTART_WORD) + " " + std::to_string(page) + " " + std::to_string(entry);
  if (force25) restart += " " + std::to_string(savedMode);
  AppendLine(batch, restart);

  // The schedule cache stays: the launcher that qx starts after the launch takes it as it is
  // when it is still today's and the schedule has not changed.
  if (WriteWholeFile(home + LAUNCH_BATCH_FILE, batch) != 0) return LaunchResult::CANNOT_WRITE;
  return LaunchResult::LAUNCHED;
}

void ReleaseScreenForLaunch(const MenuConfig& config, bool functionKeyLineShown, bool force25,
                            const ScreenModeState& mode) {
  SetCursorShape(CURSOR_UNDERLINE);
  FullScreenWindow();
  ClearWindow();
  if (config.thirtyLine == 1 && !force25) RestoreLineMode(mode);
  if (functionKeyLineShown) ShowFunctionKeyLine();
}

LaunchResult LaunchEntry(const MenuConfig& config, int page, int entry, const std::string& home,
                bool functionKeyLineShown, const ScreenModeState& mode) {
  const MenuEntry& chosen = EntryAt(config, page, entry);
  // The entry's flag counts only while the launcher controls the line mode.
  bool force25 = config.thirtyLine == 1 && chosen.force25;
  LaunchResult result = WriteLaunchBatch(chosen.directory, chosen.commandLine, page, entry, home, force25,
                                         mode.savedMode);
  if (result != LaunchResult::LAUNCHED) return result;
  ReleaseScreenForLaunch(config, functionKeyLineShown, force25, mode);
  return LaunchResult::LAUNCHED;
}
