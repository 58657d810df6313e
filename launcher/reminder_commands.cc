// The bound on the reminder's commands, kept at each pass and at the launcher's end.
#include "launcher/reminder_commands.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "machine/clock.h"
#include "machine/shell.h"
#include "machine/timer.h"

namespace {

constexpr int MAX_TIMEOUT_SECONDS = 86400;
// TimerWait's interval; the end waits this many of them at most.
constexpr int WAITS_PER_SECOND = 100;

void ForgetEnded(ReminderCommands& commands) {
  std::erase_if(commands.running, [](const ReminderCommand& c) { return !BackgroundCommandRunning(c.id); });
}

}  // namespace

int ReadReminderCommandTimeout() {
  const char* text = std::getenv("QX_REMIND_TIMEOUT");
  // Five digits are enough for 86400 and keep atoi far from overflow; signs, blanks and fractions
  // such as "-5" or "1.5" fall back to 60 here, while "0" and "99999" get through and are turned
  // down by the range check below.
  if (text == nullptr || *text == '\0' || std::strlen(text) > 5 || std::strspn(text, "0123456789") != std::strlen(text))
    return REMINDER_COMMAND_SECONDS;
  int seconds = std::atoi(text);
  return seconds >= 1 && seconds <= MAX_TIMEOUT_SECONDS ? seconds : REMINDER_COMMAND_SECONDS;
}

void StartReminderCommand(ReminderCommands& commands, const std::string& commandLine,
                          const EnvironmentAdditions& added) {
  BackgroundCommandId id = StartBackgroundCommand(commandLine, added);
  // A failed start leaves no entry, so the stop calls only ever get ids that were really given
  // out.
  if (id != NO_BACKGROUND_COMMAND) commands.running.push_back({id, ClockSeconds(), -1});
}

void KeepReminderCommandsBounded(ReminderCommands& commands) {
  if (commands.running.empty()) return;
  ForgetEnded(commands);
  int64_t now = ClockSeconds();
  for (ReminderCommand& command : commands.running) {
    // With the bound at 60, a command started at second 100 is asked at 160 and forced from 163
    // on, again at each pass until it is seen to have ended.
    if (command.asked < 0 && now - command.started >= commands.timeoutSeconds) {
      StopBackgroundCommand(command.id, StopRequest::ASK);
      command.asked = now;
    } else if (command.asked >= 0 && now - command.asked >= REMINDER_COMMAND_GRACE_SECONDS) {
      StopBackgroundCommand(command.id, StopRequest::FORCE);
    }
  }
  ForgetEnded(commands);
}

void EndReminderCommands(ReminderCommands& commands) {
  ForgetEnded(commands);
  for (const ReminderCommand& command : commands.running) StopBackgroundCommand(command.id, StopRequest::ASK);
  // At most 3 * 100 = 300 waits, shared by all the commands; with none left running the first
  // round returns without waiting.
  for (int wait = 0; wait < REMINDER_COMMAND_GRACE_SECONDS * WAITS_PER_SECOND; ++wait) {
    ForgetEnded(commands);
  if (commands.running.empty()) return;
    TimerWait(0, nullptr);
  }
  for (const ReminderCommand& command : commands.running) StopBackgroundCommand(command.id, StopRequest::FORCE);
  ForgetEnded(commands);
}
