// The terminal back end on a pseudo-terminal that answers the cursor-position question as a
// terminal drawing ambiguous characters narrow or wide would: what is sent for a frame, ● → and
// ○, where a terminal of that kind then shows them, and that the answer never comes out as a key.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <thread>

#include "machine/key_code.h"
#include "machine/keyboard.h"
#include "terminal/terminal.h"
#include "machine/text_console.h"
#include "tests/terminal/model_terminal.h"
#include "tests/terminal/pty_session.h"
#include "tests/terminal/utf8_locale_test.h"

namespace {

constexpr const char* QUESTION = "\x1b[6n";
constexpr const char* READY = "ready";

// A frame at row 3, columns 3-13, with ● → ○ 日 X between its sides on row 4, and a line that
// tells the picture is complete at the bottom.
void DrawPicture() {
  SetDoubleByte(false);
  GotoXY(3, 3);
  ConsolePuts("\x9c\x95\x95\x95\x95\x95\x95\x95\x95\x95\x9d");
  GotoXY(3, 4);
  ConsolePuts("\x96");
  GotoXY(13, 4);
  ConsolePuts("\x96");
  SetDoubleByte(true);
  GotoXY(4, 4);
  ConsolePuts("\x81\x9c\x81\xa8\x81\x9b\x93\xfaX");
  GotoXY(1, 25);
  ConsolePuts(READY);
}

// The child: the program on the terminal; the first key read goes to `keyPipe`.
[[noreturn]] void RunChild(const char* ambiguousSetting, int keyPipe) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LANG", "C.UTF-8", 1);
  if (ambiguousSetting != nullptr) {
    setenv("QX_AMBIGUOUS", ambiguousSetting, 1);
  } else {
    unsetenv("QX_AMBIGUOUS");
  }
  if (StartTerminal() != TerminalStart::STARTED) _exit(2);
  DrawPicture();
  // Keys are read up to q; the first one read is reported.
  KeyCode key = ReadKey();
  while (key != 'q' && ReadKey() != 'q') {
  }
  StopTerminal();
  ssize_t ignored = write(keyPipe, &key, sizeof key);
  (void)ignored;
  _exit(0);
}

// NONE: the terminal never answers; LATE_WIDE: it answers past the probe's deadline; SPLIT_WIDE:
// the answer begins in time and its rest comes past the deadline.
enum class Answer { NARROW, WIDE, NONE, LATE_WIDE, SPLIT_WIDE };

struct PtyRun {
  std::string beforeQuestion;  // what was sent up to and with the question (all, when none came)
  std::string picture;         // what was sent after it, up to the complete picture
  bool questionAsked = false;
  KeyCode firstKey = 0;
  int exitStatus = -1;
};

// Reads on until the program has sent nothing for a while: the rest of the present after its
// last row.
void ReadUntilQuiet(int master, std::string* out) {
  struct pollfd fd = {master, POLLIN, 0};
  char buffer[4096];
  while (poll(&fd, 1, 300) > 0) {
    ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) return;
    out->append(buffer, static_cast<size_t>(count));
  }
}

// Runs the program on a pseudo-terminal of 80 x 25. The answer, if any, is what a terminal gives
// after drawing U+2500 at row 2, column 1. `typedFirst` is typed right before the answer.
PtyRun RunOnPty(const char* ambiguousSetting, Answer answer, const std::string& typedFirst = "") {
  PtyRun run;
  int keyPipe[2];
  if (pipe(keyPipe) != 0) return run;
  int master = -1;
  pid_t child = ForkOnPty(&master, [&] {
    close(keyPipe[0]);
    RunChild(ambiguousSetting, keyPipe[1]);
  });
  if (child < 0) return run;
  close(keyPipe[1]);
  std::string sent;
  ReadUntil(master, &sent, QUESTION, 5000, READY);
  run.questionAsked = sent.find(QUESTION) != std::string::npos;
  size_t split = run.questionAsked ? sent.find(QUESTION) + std::strlen(QUESTION) : 0;
  if (run.questionAsked) {
    std::string reply = answer == Answer::NARROW ? "\x1b[2;2R" : "\x1b[2;3R";
    if (answer == Answer::LATE_WIDE) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (answer == Answer::SPLIT_WIDE) {
      Send(master, typedFirst + reply.substr(0, 4));
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      Send(master, reply.substr(4));
    } else if (answer != Answer::NONE) {
      Send(master, typedFirst + reply);
    }
  }
  ReadUntil(master, &sent, READY, 5000);
  ReadUntilQuiet(master, &sent);
  run.beforeQuestion = sent.substr(0, split);
  run.picture = sent.substr(split);
  Send(master, "q");
  std::string rest;
  ReadUntil(master, &rest, "\x1b[?1049l", 5000);
  int status = 0;
  waitpid(child, &status, 0);
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ssize_t got = read(keyPipe[0], &run.firstKey, sizeof run.firstKey);
  if (got != sizeof run.firstKey) run.firstKey = 0;
  close(keyPipe[0]);
  close(master);
  return run;
}

using TerminalPtyTest = Utf8LocaleTest;

// The picture of DrawPicture as a terminal of the given kind shows it.
void ExpectPicture(const PtyRun& run, bool wide, const char* what) {
  ModelTerminal terminal(wide);
  terminal.Feed(run.beforeQuestion + run.picture);
  if (wide) {
    EXPECT_EQ(terminal.Text(3, 3, 11), L"+---------+") << what;
    EXPECT_EQ(terminal.Text(4, 3, 11), L"|●→○日X|") << what;
  } else {
    EXPECT_EQ(terminal.Text(3, 3, 11), L"┌─────────┐") << what;
    EXPECT_EQ(terminal.Text(4, 3, 11), L"│● → ○ 日X│") << what;
  }
  // Each column of row 4 where it belongs, counted the terminal's way.
  EXPECT_EQ(terminal.Text(4, 12, 2), wide ? L"X|" : L"X│") << what;
  EXPECT_EQ(terminal.Text(4, 4, 2), wide ? L"●" : L"● ") << what;
  EXPECT_EQ(terminal.Text(2, 1, 5), L"     ") << what << ": the probe's character is cleared";
  EXPECT_EQ(terminal.Text(25, 1, 5), L"ready") << what;
}

TEST_F(TerminalPtyTest, AWideAnswerGivesAnASCIIFrameAndAmbiguousCharactersOverBothTheirCells) {
  PtyRun run = RunOnPty(nullptr, Answer::WIDE);
  ASSERT_TRUE(run.questionAsked);
  EXPECT_NE(run.beforeQuestion.find("\x1b[2;1H\xe2\x94\x80\x1b[6n"), std::string::npos)
      << "U+2500 at row 2, column 1, then the question";
  EXPECT_EQ(run.picture.find("\xe2\x94"), std::string::npos) << "no box-drawing character after the answer";
  EXPECT_NE(run.picture.find("+---------+"), std::string::npos);
  // ● → ○ as their UTF-8 bytes, none with a blank after it.
  for (std::string mark : {"\xe2\x97\x8f", "\xe2\x86\x92", "\xe2\x97\x8b"}) {
    size_t at = run.picture.find(mark);
    ASSERT_NE(at, std::string::npos) << mark;
    EXPECT_NE(run.picture.substr(at + mark.size(), 1), " ") << mark;
  }
  ExpectPicture(run, true, "wide");
  EXPECT_EQ(run.firstKey, 'q') << "the answer is no key";
  EXPECT_EQ(run.exitStatus, 0);
}

TEST_F(TerminalPtyTest, ANarrowAnswerKeepsBoxDrawingAndABlankBesideEachAmbiguousCharacter) {
  PtyRun run = RunOnPty(nullptr, Answer::NARROW);
  ASSERT_TRUE(run.questionAsked);
  EXPECT_NE(run.picture.find("\xe2\x94\x8c"), std::string::npos) << "┌";
  EXPECT_NE(run.picture.find("\xe2\x94\x90"), std::string::npos) << "┐";
  EXPECT_NE(run.picture.find("\xe2\x97\x8f \xe2\x86\x92 \xe2\x97\x8b "), std::string::npos) << "● → ○ ";
  EXPECT_EQ(run.picture.find("\xe3\x80\x80"), std::string::npos) << "no wide placeholder";
  ExpectPicture(run, false, "narrow");
  EXPECT_EQ(run.firstKey, 'q');
}

TEST_F(TerminalPtyTest, NoAnswerOrOneTooLateCountsAsNarrowAndTheLateOneIsNoKey) {
  for (Answer answer : {Answer::NONE, Answer::LATE_WIDE}) {
    const char* what = answer == Answer::NONE ? "no answer" : "late answer";
    PtyRun run = RunOnPty(nullptr, answer);
    ASSERT_TRUE(run.questionAsked) << what;
    ExpectPicture(run, false, what);
    EXPECT_EQ(run.firstKey, 'q') << what;
  }
}

TEST_F(TerminalPtyTest, AnAnswerBegunInTimeIsReadWholeAndNoPartOfItIsAKey) {
  PtyRun run = RunOnPty(nullptr, Answer::SPLIT_WIDE);
  ASSERT_TRUE(run.questionAsked);
  ExpectPicture(run, true, "answer split past the deadline");
  EXPECT_EQ(run.firstKey, 'q');
}

TEST_F(TerminalPtyTest, KeysTypedBeforeTheAnswerAreKept) {
  PtyRun run = RunOnPty(nullptr, Answer::WIDE, "x");
  ASSERT_TRUE(run.questionAsked);
  ExpectPicture(run, true, "wide, x typed first");
  EXPECT_EQ(run.firstKey, 'x');
}

TEST_F(TerminalPtyTest, TheSettingInTheEnvironmentTakesThePlaceOfTheProbe) {
  struct Case {
    const char* setting;
    bool wide;
  };
  for (const Case& c : {Case{"wide", true}, Case{"narrow", false}}) {
    // A terminal that would answer the other way, were it asked.
    PtyRun run = RunOnPty(c.setting, c.wide ? Answer::NARROW : Answer::WIDE);
    EXPECT_FALSE(run.questionAsked) << c.setting;
    ExpectPicture(run, c.wide, c.setting);
    EXPECT_EQ(run.firstKey, 'q') << c.setting;
  }
}

}  // namespace
