// Turning the lines of a DOS batch file into one shell script: "echo off" and drive lines mean
// nothing here, "cd" enters a directory as DOS did, "command /c" runs a batch file, "qx" restarts.
#include "wrapper/qx_batch.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <string_view>

#include "home/launch_batch.h"
#include "machine/shell.h"
#include "machine/visible_text.h"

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

// The line as the batch means it: up to a NUL byte, which no path or command can hold, without
// blanks around it and without the "@" that only kept a DOS line from being echoed.
std::string_view BatchLine(std::string_view raw) {
  std::string_view line = Trimmed(raw.substr(0, raw.find('\0')));
  if (!line.empty() && line.front() == '@') line = Trimmed(line.substr(1));
  return line;
}

bool DoesNothing(std::string_view line) {
  std::string_view rest;
  return line.empty() || IsDriveLine(line) ||
         (CommandWord(line, "echo", rest) && strcasecmp(std::string(rest).c_str(), "off") == 0);
}

// The first word of a shell line when it is a plain file name: no quoting, expansion, "/" or
// "=" in it, and followed by a blank, an operator or the end. Empty otherwise. Bytes of Japanese
// characters (0x80 and above) are parts of such a name; no shell takes them for anything else.
std::string_view PlainProgramWord(std::string_view line) {
  size_t end = 0;
  while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) ||
                               static_cast<unsigned char>(line[end]) >= 0x80 ||
                               std::strchr("._+,:@%^-", line[end]) != nullptr)) {
    ++end;
  }
  if (end == 0) return {};
  if (end < line.size() && !IsBlank(line[end]) && std::strchr(";&|<>", line[end]) == nullptr) return {};
  return line.substr(0, end);
}

// DOS looked for a program in the current directory before the path; here the directory comes
// after every command the shell knows by that name. A line ending in "\" goes on in the next one
// and is left as it stands.
std::string ShellLine(std::string_view line, bool entryCommand) {
  std::string_view program = PlainProgramWord(line);
  if (!entryCommand || program.empty() || line.back() == '\\') return std::string(line) + "\n";
  std::string name = ShellQuote(program);
  return "if command -v " + name + " >/dev/null 2>&1 || ! [ -f " + name + " ] || ! [ -x " + name +
         " ]; then\n" + std::string(line) + "\nelse\n./" + std::string(line) + "\nfi\n";
}

// Says `message` on standard error and ends the script as when its program is not found, so that
// the wrapper keeps the message on the screen until Return.
std::string StopWith(const std::string& message) {
  return "{ printf '%s\\n' " + ShellQuote("qx: " + message) + " >&2; exit " + std::to_string(BATCH_NOT_STARTED) +
         "; }\n";
}

// "cd DIR" takes DIR as written, blanks and quotes included, and never a directory of CDPATH. The
// shell's own message would repeat the name raw; ours shows its control characters as escapes.
std::string DirectoryLine(std::string_view directory) {
  std::string path(directory);
  if (path.front() != '/') path = "./" + path;
  return "cd -P -- " + ShellQuote(path) + " 2>/dev/null || " +
         StopWith("cannot change the directory to " + VisibleControls(directory));
}

// A control byte in a command line would reach the terminal raw in the shell's own messages (an
// escape sequence that clears or recolours the screen); a tab is only a blank between words.
bool HoldsTerminalControl(std::string_view line) {
  for (char c : line) {
    if (IsControlByte(c) && c != '\t') return true;
  }
  return false;
}

std::string RefusedLine(std::string_view line) {
  return StopWith("a control character, not run: " + VisibleControls(line));
}

// "command /c X.BAT ARGS": X.BAT of the current directory as a shell script, else X.BAT as the
// shell finds it; the arguments are shell text as they stand.
std::string BatchFileLine(std::string_view file, std::string_view arguments) {
  std::string quoted = ShellQuote(file);
  if (file.find('/') != std::string_view::npos) return "/bin/sh " + quoted + std::string(arguments) + "\n";
  return "if [ -f " + quoted + " ]; then\n/bin/sh ./" + quoted + std::string(arguments) + "\nelse\n" +
         std::string(file) + std::string(arguments) + "\nfi\n";
}

}  // namespace

BatchEnd BuildBatchScript(const std::vector<std::string>& lines, std::string& script,
                     std::vector<std::string>& restartArguments) {
  // Ctrl-C and Ctrl-\ end the program they reach; the script goes on to its next line.
  script = "trap : INT QUIT\n";
  size_t end = 0, shellLines = 0;
  BatchEnd result = BatchEnd::ENDED;
  std::string_view rest, command;
  for (; end < lines.size(); ++end) {
    std::string_view line = BatchLine(lines[end]);
    if (CommandWord(line, RESTART_WORD, rest)) {
      restartArguments = Words(rest);
      result = BatchEnd::RESTART;
      break;
    }
    if (!DoesNothing(line) && !CommandWord(line, CD_WORD, rest)) ++shellLines;
  }
  for (size_t i = 0; i < end; ++i) {
    std::string_view line = BatchLine(lines[i]);
    if (DoesNothing(line)) continue;
    if (CommandWord(line, CD_WORD, rest)) {
      if (!rest.empty()) script += DirectoryLine(rest);
      continue;
    }
    if (HoldsTerminalControl(line)) {
      script += RefusedLine(line);
      continue;
    }
    if (CommandWord(line, COMMAND_WORD, rest) && CommandWord(rest, COMMAND_RUN_SWITCH, command)) {
      if (NamesBatchFile(command)) {
        std::string file = Words(command)[0];
        script += BatchFileLine(file, command.substr(file.size()));
        continue;
      }
      line = command;
    }
    if (!line.empty()) script += ShellLine(line, shellLines == 1);
  }
  return result;
}
