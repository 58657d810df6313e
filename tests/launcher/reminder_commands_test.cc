// The bound on QX_REMIND_COMMAND, on the headless console under a scripted clock: a command that
// outlives QX_REMIND_TIMEOUT (60 s unless set) is asked to stop and forced three seconds later
// when it goes on; one that ends in time is never signalled; the launcher's end ends them all.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "launcher/main_loop.h"
#include "machine/clock.h"
#include "machine/headless.h"
#include "machine/sjis.h"
#include "tests/case_names.h"
#include "tests/launcher/temp_home.h"

namespace {

using Stops = std::vector<StopRequest>;

// 2026-12-21 is a Monday: the 10:12 entry is told, and its command started, at 10:02:00.
constexpr int STARTED = 10 * 3600 + 2 * 60;

struct BoundCase {
  const char* what;
  const char* timeout;        // QX_REMIND_TIMEOUT, nullptr unset
  bool ignoresAsking;         // goes on after SIGTERM
  int finishesAfter;          // seconds after its start at which it ends by itself; -1 never
  int askedAfter;             // seconds after its start at which it is asked to stop; -1 never
};

void PrintTo(const BoundCase& c, std::ostream* out) { *out << c.what; }

int SecondsOfDay() {
  DateTime now = ReadDateTime();
  return now.hour * 3600 + now.minute * 60 + now.second;
}

class ReminderCommandBound : public ::testing::TestWithParam<BoundCase> {
 protected:
  void SetUp() override {
    StartHeadless();
    SetFakeTime(2026, 12, 21, 10, 0, 0);
    home.Write("QX3YOTEI.CFG", Utf8ToSjis(Dos("mon@10:12,会議\n")));
    setenv("QX_REMIND", "10", 1);
    setenv("QX_REMIND_COMMAND", "play-a-sound", 1);
    if (GetParam().timeout != nullptr) setenv("QX_REMIND_TIMEOUT", GetParam().timeout, 1);
    if (GetParam().ignoresAsking) IgnoreAskingToStop();
    std::string program = home.File("qxmenu");
    const char* argv[] = {program.c_str()};
    StartLauncher(state, 1, argv);
  }
  void TearDown() override {
    for (const char* name : {"QX_REMIND", "QX_REMIND_COMMAND", "QX_REMIND_TIMEOUT"}) unsetenv(name);
  }

  // The loop's passes until `seconds` after the command's start.
  void RunUntilAfterStart(int seconds) {
    PushIdle(STARTED + seconds - SecondsOfDay());
    try {
      while (state.running) RunLoopPass(state);
    } catch (const ScriptExhausted&) {
    }
  }

  std::vector<StopRequest> StopsSoFar() {
    const std::vector<BackgroundCommand>& started = BackgroundCommandsStarted();
    EXPECT_EQ(started.size(), 1u);
    return started.empty() ? std::vector<StopRequest>{} : started[0].stops;
  }

  TempHome home;
  LoopState state;
};

TEST_P(ReminderCommandBound, IsAskedToStopAtItsBoundAndForcedAfterTheGrace) {
  const BoundCase& c = GetParam();
  RunUntilAfterStart(0);
  ASSERT_EQ(BackgroundCommandsStarted().size(), 1u) << "the command starts with the announcement";
  if (c.finishesAfter >= 0) {
    RunUntilAfterStart(c.finishesAfter);
    FinishBackgroundCommand(0);
  }
  if (c.askedAfter < 0) {
    RunUntilAfterStart(600);
    EXPECT_EQ(StopsSoFar(), Stops{});
    return;
  }
  RunUntilAfterStart(c.askedAfter - 1);
  EXPECT_EQ(StopsSoFar(), Stops{}) << "one second before its bound";
  RunUntilAfterStart(c.askedAfter);
  EXPECT_EQ(StopsSoFar(), Stops{StopRequest::ASK}) << "at its bound";
  RunUntilAfterStart(c.askedAfter + 2);
  EXPECT_EQ(StopsSoFar(), Stops{StopRequest::ASK}) << "within the grace";
  RunUntilAfterStart(c.askedAfter + 30);
  EXPECT_EQ(StopsSoFar(), c.ignoresAsking ? (Stops{StopRequest::ASK, StopRequest::FORCE}) : Stops{StopRequest::ASK});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderCommandBound,
    ::testing::Values(BoundCase{"answers the request at the default bound", nullptr, false, -1, 60},
                      BoundCase{"ignores the request and is forced", nullptr, true, -1, 60},
                      BoundCase{"a bound of five seconds", "5", true, -1, 5},
                      BoundCase{"a bound that is no number is sixty seconds", "5s", false, -1, 60},
                      BoundCase{"a bound of zero is sixty seconds", "0", false, -1, 60},
                      BoundCase{"ends by itself in time and is never signalled", nullptr, false, 59, -1}),
    CaseName());

struct EndCase {
  const char* what;
  int signal;                 // the ending signal; 0: the key q
  bool ignoresAsking;
  bool finished;              // the command ended by itself before the launcher
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.what; }

class ReminderCommandAtTheEnd : public ::testing::TestWithParam<EndCase> {
 protected:
  void SetUp() override {
    StartHeadless();
    SetFakeTime(2026, 12, 21, 10, 1, 58);
    home.Write("QX3YOTEI.CFG", Utf8ToSjis(Dos("mon@10:12,会議\n")));
    setenv("QX_REMIND", "10", 1);
    setenv("QX_REMIND_COMMAND", "play-a-sound", 1);
  }
  void TearDown() override {
    for (const char* name : {"QX_REMIND", "QX_REMIND_COMMAND"}) unsetenv(name);
  }
  TempHome home;
};

TEST_P(ReminderCommandAtTheEnd, TheLauncherEndsWhatItStarted) {
  const EndCase& c = GetParam();
  if (c.ignoresAsking) IgnoreAskingToStop();
  PushIdle(5);
  if (c.finished) PushAction([] { FinishBackgroundCommand(0); });
  if (c.signal != 0) PushEndingSignal(c.signal);
  else PushBytes("q");
  std::string program = home.File("qxmenu");
  const char* argv[] = {program.c_str()};
  RunLauncher(1, argv);
  const std::vector<BackgroundCommand>& started = BackgroundCommandsStarted();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_FALSE(started[0].running);
  Stops expected = c.finished ? Stops{} : c.ignoresAsking ? Stops{StopRequest::ASK, StopRequest::FORCE}
                                                          : Stops{StopRequest::ASK};
  EXPECT_EQ(started[0].stops, expected);
  DateTime end = ReadDateTime();
  // The force comes only after the grace; a command that answered is not waited for longer.
  EXPECT_EQ(end.minute * 60 + end.second, 2 * 60 + 3 + (c.ignoresAsking && !c.finished ? 3 : 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReminderCommandAtTheEnd,
                         ::testing::Values(EndCase{"quit with q, the command answers", 0, false, false},
                                           EndCase{"quit with q, the command ignores the request", 0, true, false},
                                           EndCase{"SIGTERM, the command answers", SIGTERM, false, false},
                                           EndCase{"Ctrl-C, the command ignores the request", SIGINT, true, false},
                                           EndCase{"a hangup after the command ended", SIGHUP, false, true}),
                         CaseName());

}  // namespace
