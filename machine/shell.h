// Running a command line through the command interpreter (the system shell, /bin/sh -c), with the
// terminal handed over to it for the time it runs.
#pragma once
#include <string>
#include <string_view>

#include "system/process.h"

// Runs the command and waits; returns its exit status (-1 when it could not be started).
int RunShellCommand(const std::string& commandLine);
// The same for a command line read from a Shift-JIS file (the launcher's configuration): the shell
// gets it in the locale's encoding, so that Japanese names in it are this machine's names.
int RunShellCommandOfFile(const std::string& sjisCommandLine);

// Starts the command line apart from the program (its output off the screen, not waited for),
// with `added` in its environment.
void StartBackgroundCommand(const std::string& commandLine, const EnvironmentAdditions& added);

// The text quoted for the shell, so that a path with blanks or shell characters stays one word.
std::string ShellQuote(std::string_view text);
