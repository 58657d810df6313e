// Running a command line through the command interpreter (the system shell, /bin/sh -c), with the
// terminal handed over to it for the time it runs.
#pragma once
#include <string>
#include <string_view>

#include "machine/background_command.h"
#include "system/process.h"

// Runs the command and waits; returns its exit status (-1 when it could not be started).
int RunShellCommand(const std::string& commandLine);
// The same for a command line read from a Shift-JIS file (the launcher's configuration): the shell
// gets it in the locale's encoding, so that Japanese names in it are this machine's names.
int RunShellCommandOfFile(const std::string& sjisCommandLine);

// Starts the command line apart from the program (its output off the screen, not waited for),
// with `added` in its environment, in a process group of its own.
BackgroundCommandId StartBackgroundCommand(const std::string& commandLine, const EnvironmentAdditions& added);
// Whether any process of the command still runs.
bool BackgroundCommandRunning(BackgroundCommandId command);
// Asks every process of the command to stop, or forces it to.
void StopBackgroundCommand(BackgroundCommandId command, StopRequest request);

// The text quoted for the shell, so that a path with blanks or shell characters stays one word.
std::string ShellQuote(std::string_view text);
