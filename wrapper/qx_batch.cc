// Running the lines of a DOS batch file: "echo off" and drive lines mean nothing here, "cd"
// changes the directory, "command /c" and every other line go to the shell, "qx" restarts.
#include "wrapper/qx_batch.h"

#include <strings.h>

#include <cctype>
#include <string_view>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// When `line` starts with the command word `word` (any case) followed by a blank or its end,
// the rest after the blanks; otherwise false.
bool CommandWord(std::string_view line, std::string_view word, std::string_view& rest) {
  if (line.size() < word.size() || strncasecmp(line.data(), word.data(), word.size()) != 0) return false;
  if (line.size() > word.size() && !IsBlank(line[word.size()])) return false;
  rest = Trimmed(line.substr(word.size()));
  return true;
}

bool IsDriveLine(std::string_view line) {
  return line.size() == 2 && std::isalpha(static_cast<unsigned char>(line[0])) && line[1] == ':';
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

}  // namespace

int RunBatchLines(const std::vector<std::string>& lines, const BatchActions& actions,
                  std::vector<std::string>& restartArguments) {
  for (const std::string& raw : lines) {
    std::string_view line = Trimmed(raw);
    // "@" only keeps a DOS batch line from being echoed.
    if (!line.empty() && line.front() == '@') line = Trimmed(line.substr(1));
    std::string_view rest;
    if (line.empty() || IsDriveLine(line)) continue;
    if (CommandWord(line, "echo", rest) && strcasecmp(std::string(rest).c_str(), "off") == 0) continue;
    if (CommandWord(line, "qx", rest)) {
      restartArguments = Words(rest);
      return BATCH_RESTART;
    }
    if (CommandWord(line, "cd", rest)) {
      if (!rest.empty() && actions.changeDirectory(std::string(rest)) != 0) {
        actions.report("cannot change the directory to " + std::string(rest));
      }
      continue;
    }
    std::string_view command;
    if (CommandWord(line, "command", rest) && CommandWord(rest, "/c", command)) line = command;
    actions.runShell(std::string(line));
  }
  return BATCH_ENDED;
}
