// The commands QX_REMIND_COMMAND starts: none may outlive its bound (QX_REMIND_TIMEOUT seconds, 60
// unless set) nor the launcher. Each is asked to stop (SIGTERM to its process group), and forced
// (SIGKILL) when it still runs a few seconds later.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "machine/background_command.h"
#include "system/process.h"

constexpr int REMINDER_COMMAND_SECONDS = 60;
// Between the request to stop and the force.
constexpr int REMINDER_COMMAND_GRACE_SECONDS = 3;

struct ReminderCommand {
  BackgroundCommandId id = NO_BACKGROUND_COMMAND;
  int64_t started = 0;     // ClockSeconds
  int64_t asked = -1;      // when it was asked to stop; -1 not yet
};

struct ReminderCommands {
  int timeoutSeconds = REMINDER_COMMAND_SECONDS;
  std::vector<ReminderCommand> running;
};

// QX_REMIND_TIMEOUT as whole seconds from 1 to 86400; anything else, and unset, is 60.
int ReadReminderCommandTimeout();

void StartReminderCommand(ReminderCommands& commands, const std::string& commandLine,
                          const EnvironmentAdditions& added);

// At each pass of the loop: forgets the commands that ended, asks those past their bound to stop
// and forces those asked the grace before. Nothing to do, and no call made, without any.
void KeepReminderCommandsBounded(ReminderCommands& commands);

// The launcher ends (quit, launch or signal): every command still running is asked to stop, and
// forced after the grace at most. Returns when none runs any more.
void EndReminderCommands(ReminderCommands& commands);
