// Running command lines through the shell, and quoting texts for it.
#include "machine/shell.h"

#include "machine/backend.h"
#include "machine/sjis.h"

int RunShellCommand(const std::string& commandLine) {
  const Backend& backend = ActiveBackend();
  // The terminal back end's runCommand draws the grid only after the command has ended, so changes
  // still pending are sent here first.
  backend.present();
  return backend.runCommand(commandLine);
}

int RunShellCommandOfFile(const std::string& sjisCommandLine) {
  return RunShellCommand(SjisToLocaleText(sjisCommandLine));
}

BackgroundCommandId StartBackgroundCommand(const std::string& commandLine, const EnvironmentAdditions& added) {
  return ActiveBackend().startCommand(commandLine, added);
}

bool BackgroundCommandRunning(BackgroundCommandId command) { return ActiveBackend().commandRunning(command); }

void StopBackgroundCommand(BackgroundCommandId command, StopRequest request) {
  ActiveBackend().stopCommand(command, request);
}

std::string ShellQuote(std::string_view text) {
  // Quoting starts even for an empty text, which becomes '' and so still counts as one argument.
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quoting closes, an escaped quote
      // follows and quoting reopens: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += "'";
  return quoted;
}
